/*
 * Assembles a scroll view from the outside in: the view, a clipping viewport, a content row with a
 * button per picture, and a scrollbar. The swipe component sits on the content row; it gets the
 * taps from the entries and a pointer to the scrollbar, and is what the caller receives. All
 * positions come from the requested size, so the padding, the row width and the scroll range have
 * to stay in step.
 */
#include "game/selection/model_showcase_builder.h"

#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "game/selection/swipe.h"
#include "game/ui/ui_kit.h"
#include "game/ui/widget_sync.h"

namespace game {

using namespace uikit;

swipe& BuildModelShowcase(engine::World& world, engine::Transform& parent, const std::vector<std::string>& pictures,
                          glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    engine::GameObject& view = Placed(world, &parent, "Showcase", anchor, pos, size);
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.horizontal = true;
    scroll.vertical = false;
    scroll.inertia = false;  // the row settles by itself; a flick would fight it
    scroll.movementType = engine::ScrollRect::MovementType::Clamped;
    engine::GameObject& viewport = Filling(world, &view.transform(), "Viewport", {0, 40}, {0, 0});
    viewport.AddComponent<engine::RectMask2D>();
    AddImage(viewport, "", glm::vec4(1, 1, 1, 0));

    // Entries one picture wide, with half the free room before the first and after the last,
    // so scroll position i / (n - 1) centres entry i.
    const float entry = size.y - 40;
    // For a size of 800 by 340 the entry is 300 wide and the padding 250. Three entries make a row
    // of 1400, which leaves 600 to scroll; at position 0.5 the view's middle is at 300 + 400 =
    // 700, the centre of entry 1 (250 + 300 + 150).
    const float pad = (size.x - entry) / 2;
    const int n = int(pictures.size());
    engine::GameObject& content = Box(world, &viewport.transform(), "Row");
    auto& crt = engine::RectTransform::Of(content);
    crt.SetAnchors({0, 0}, {0, 1});
    crt.SetPivot({0, 0.5f});
    crt.SetSizeDelta({2 * pad + entry * float(n), 0});
    crt.SetAnchoredPosition({0, 0});
    auto& row = content.AddComponent<swipe>();
    engine::Handle<swipe> rowRef(&row);
    for (int i = 0; i < n; ++i) {
        engine::GameObject& item = Placed(world, &content.transform(), "Entry" + std::to_string(i), {0, 0.5f},
                                          {pad + entry * float(i), 0}, {entry, entry});
        engine::Image& picture = AddImage(item, "", colors::kWhite);
        picture.SetPreserveAspect(true);
        SetImageSprite(world, item.id(), pictures[size_t(i)], pictures[size_t(i)]);
        engine::ObjectId itemId = item.id();
        // The callback keeps a handle and an id instead of references and looks both up on the
        // tap, so a tap after the row or the entry is gone does nothing.
        AddButton(item, [rowRef, itemId] {
            swipe* r = rowRef.Get();
            engine::GameObject* go = engine::World::Current() ? engine::World::Current()->Resolve(itemId) : nullptr;
            if (r && go) r->WhichBtnClicked(*go);
        });
    }
    scroll.SetViewport(&engine::RectTransform::Of(viewport));
    scroll.SetContent(&crt);

    // A thin track under the row shows where it is.
    engine::GameObject& track = Placed(world, &view.transform(), "Scrollbar", {0.5f, 0}, {0, 8}, {size.x * 0.5f, 16});
    AddImage(track, "Bar", glm::vec4(1, 1, 1, 0.5f));
    auto& bar = track.AddComponent<engine::Scrollbar>();
    engine::GameObject& handle = Filling(world, &track.transform(), "Handle");
    AddImage(handle, "Bar", colors::kOrange).raycastTarget = false;
    bar.SetHandleRect(&engine::RectTransform::Of(handle));
    // The handle covers one entry's share of the track, a quarter for four pictures. An empty list
    // gets a full-length handle instead of a division by zero.
    bar.SetSize(n > 0 ? 1.0f / float(n) : 1.0f);
    scroll.SetHorizontalScrollbar(&bar);
    row.scrollbar = &bar;
    return row;
}

}  // namespace game
