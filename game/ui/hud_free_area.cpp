// The play screen's free area, measured from the HUD's layout: whatever is added to the HUD
// or moved in it, the model keeps clear of it.
#include <algorithm>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/gameplay/color_bucket_controller.h"
#include "game/gameplay/game_play_controller.h"
#include "game/ui/popup_ui_game_play.h"
#include "game/ui/replay_undo.h"

namespace game {

namespace {

// The canvas-space bounds of an element and its shown children (a bar's percent hangs below it).
void Bounds(engine::RectTransform& rt, glm::vec2& lo, glm::vec2& hi, int depth) {
    for (glm::vec2 c : rt.CanvasCorners()) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    if (depth == 0) return;
    for (engine::RectTransform* child : rt.Children()) {
        if (child && child->gameObject().activeSelf()) Bounds(*child, lo, hi, depth - 1);
    }
}

}  // namespace

std::optional<FreeArea> PopupUIGamePlay::FreeAreaNow() {
    engine::RectTransform& root = engine::RectTransform::Of(gameObject());
    if (gameObject().activeInHierarchy()) world().Get<engine::UiSystem>().Refresh();
    const auto corners = root.CanvasCorners();
    const glm::vec2 origin = corners[0], size = corners[2] - corners[0];
    engine::GameObject* tray = world().Resolve(imgBg2);
    engine::GameObject* play = world().Resolve(GroupUIPlay);
    if (!(size.x > 1.0f && size.y > 1.0f) || !tray || !play) return std::nullopt;
    auto toView = [&](glm::vec2 p) { return (p - origin) / size; };

    // Transient things over the model are not kept clear of: the hints and the undo toast.
    std::vector<engine::ObjectId> passing{imgBg2, GroupUIPlay};
    if (auto* bar = colorBucketController.Get()) passing.push_back(bar->gameObject().id());
    if (auto* undo = replayUndo.Get()) passing.push_back(undo->gameObject().id());
    if (GamePlayController* s = gamePlayController.Get())
        passing.insert(passing.end(), {s->tut_Hand_Click, s->tut_Hand_Rotate, s->tut_Button_Autofill});

    FreeArea area;
    area.floor = toView(engine::RectTransform::Of(*tray).CanvasCorners()[2]).y;
    for (engine::RectTransform* holder : {&root, &engine::RectTransform::Of(*play)}) {
        for (engine::RectTransform* child : holder->Children()) {
            if (!child || !child->gameObject().activeSelf()) continue;
            if (std::find(passing.begin(), passing.end(), child->gameObject().id()) != passing.end()) continue;
            glm::vec2 lo(1e30f), hi(-1e30f);
            Bounds(*child, lo, hi, 1);
            const ViewRect r{toView(lo), toView(hi)};
            // Layers over the whole screen (groups, popups, the input area) are not controls.
            if (r.size().x > 0.9f && r.size().y > 0.5f) continue;
            if (r.size().x > 0.0f && r.size().y > 0.0f) area.controls.push_back(r);
        }
    }
    return area;
}

}  // namespace game
