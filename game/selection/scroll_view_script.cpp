/*
 * Turns a row of pages into a strip that is dragged and then glides to one page. Start places the
 * pages and records, for each, the strip position that brings it to the front. Update then runs
 * the gesture: a press on the strip stores the grab offset, a single finger moves the strip with
 * the pointer, and the release lets SettlePage choose the page and its target. While performLerp
 * is set, later updates close the distance to targetPosition.
 */
#include "game/selection/scroll_view_script.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace game {

namespace {

engine::RectTransform* RectOf(engine::World& world, engine::ObjectId id) {
    engine::GameObject* go = world.Resolve(id);
    return go ? go->GetComponent<engine::RectTransform>() : nullptr;
}

// Settling stops once the strip is this close to its page, in canvas units.
constexpr float kSettleDistance = 0.1f;
// Share of the remaining distance covered in one Update: from 100 units away the strip moves 10,
// then 9, then 8.1. The steps keep shrinking, so kSettleDistance is needed to end them.
constexpr float kLerp = 0.1f;

}  // namespace

float ScrollViewScript::FirstIndicatorX(int pages, float spacing) {
    return pages % 2 == 0 ? -0.5f * float(pages) * spacing : -0.5f * float(pages - 1) * spacing;
}

void ScrollViewScript::Start() {
    moving = false;
    currentScreenNum = 1;
    maxScreens = int(objects.size());
    // Sized before LayOutPages, which writes into positions by index.
    positions.assign(size_t(maxScreens), 0.0f);
    LayOutPages();
    MakeIndicators();
    RefreshIndicators();
}

void ScrollViewScript::LayOutPages() {
    float x = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
        if (engine::RectTransform* page = RectOf(world(), objects[i]))
            page->SetAnchoredPosition({x, page->anchoredPosition().y});
        // Showing a page means moving the strip the opposite way: with pages 800 apart the third
        // lies at 1600, so its strip position is -1600.
        positions[i] = -x;
        x += twoObjectsDistance;
    }
}

void ScrollViewScript::MakeIndicators() {
    indicators.clear();
    engine::GameObject* parent = world().Resolve(positionIndicatorsParent);
    if (!parent || !indicatorPrefabRef) return;
    float x = FirstIndicatorX(maxScreens, distanceBetweenIndicators);
    for (int i = 0; i < maxScreens; ++i) {
        engine::GameObject& dot = indicatorPrefabRef(parent->transform());
        auto& rt = engine::RectTransform::Of(dot);
        rt.SetAnchoredPosition({x, rt.anchoredPosition().y});
        indicators.push_back(dot.id());
        x += distanceBetweenIndicators;
    }
}

void ScrollViewScript::RefreshIndicators() {
    for (size_t i = 0; i < indicators.size(); ++i) {
        engine::GameObject* dot = world().Resolve(indicators[i]);
        auto* image = dot ? dot->GetComponent<engine::Image>() : nullptr;
        if (!image) continue;
        // Page numbers count from 1, indicators from 0.
        const bool current = int(i) + 1 == currentScreenNum;
        image->SetSprite(current ? SelectedSpriteRef : blankSpriteRef);
        image->SetColor(current ? selectedColor : blankColor);
    }
}

float ScrollViewScript::PointerX() const {
    const auto& input = world().Get<engine::Input>();
    // Screen pixels become canvas units, so the pointer can be compared with anchored positions.
    return input.mousePosition().x / input.pixelScale();
}

glm::vec3 ScrollViewScript::StripPosition() const {
    engine::RectTransform* strip = RectOf(world(), objectsParent);
    return strip ? glm::vec3(strip->anchoredPosition(), 0.0f) : glm::vec3(0.0f);
}

void ScrollViewScript::SetStripPosition(const glm::vec3& p) {
    if (engine::RectTransform* strip = RectOf(world(), objectsParent)) strip->SetAnchoredPosition({p.x, p.y});
}

bool ScrollViewScript::PressIsOnStrip() const {
    // Only a press that lands on the pages (or what lies on them) moves them; a press on
    // another control of the screen is that control's.
    const auto& input = world().Get<engine::Input>();
    engine::GameObject* hit = world().Get<engine::UiSystem>().RaycastScreen(input.mousePosition()).object;
    engine::GameObject* strip = world().Resolve(objectsParent);
    // The strip's parent counts as the area when there is one, so a press beside the pages but
    // inside that parent also starts a drag. The walk goes up from the object hit, which lets
    // children of a page count too.
    engine::GameObject* area = strip && strip->transform().parent() ? &strip->transform().parent()->gameObject() : strip;
    for (engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == area) return true;
    return false;
}

void ScrollViewScript::Update() {
    const auto& input = world().Get<engine::Input>();
    if (input.GetMouseButtonDown(0)) {
        if (PressIsOnStrip()) {
            targetPosition = StripPosition();
            // Keeps the grabbed point under the pointer: with the pointer at 300 and the strip at
            // -800 the offset is 1100, and moving the pointer to 250 puts the strip at -850.
            positionDiff = glm::vec3(PointerX(), 0.0f, 0.0f) - targetPosition;
            moving = true;
            startingPosition = PointerX();
            // A new press stops a glide that is still running.
            performLerp = false;
        }
    } else if (input.GetMouseButtonUp(0)) {
        if (moving) {
            performLerp = true;
            SettlePage(PointerX());
        }
        moving = false;
    }
    int fingers = 0;
    for (const auto& t : input.touches()) {
        if (t.synthetic) continue;
        if (t.phase == engine::TouchPhase::Began || t.phase == engine::TouchPhase::Moved ||
            t.phase == engine::TouchPhase::Stationary)
            ++fingers;
    }
    // With no counted touch, or with two, the strip stays put during the press; the release still
    // settles by the distance the pointer travelled.
    if (moving && fingers == 1) {
        targetPosition.x = PointerX() - positionDiff.x;
        SetStripPosition(targetPosition);
    } else if (performLerp) {
        glm::vec3 p = StripPosition();
        p.x += (targetPosition.x - p.x) * kLerp;
        if (std::abs(targetPosition.x - p.x) < kSettleDistance) {
            performLerp = false;
            p = targetPosition;
        }
        SetStripPosition(p);
    }
    currentPosition = StripPosition().x;
}

// A positive distance means a drag to the left, towards the next page. With a threshold of 120, a
// press at 500 released at 350 gives 150 and turns the page; released at 400 it gives 100 and the
// target is the current page again.
void ScrollViewScript::SettlePage(float pointerX) {
    const float d = startingPosition - pointerX;
    if (d > minDistanceToScroll) {
        if (currentScreenNum < maxScreens) ++currentScreenNum;
    } else if (d < -minDistanceToScroll) {
        if (currentScreenNum > 1) --currentScreenNum;
    }
    RefreshIndicators();
    // Starts from the present position to keep the strip's height; only x is replaced, and without
    // pages it stays as it is.
    targetPosition = StripPosition();
    if (currentScreenNum >= 1 && currentScreenNum <= int(positions.size()))
        targetPosition.x = positions[size_t(currentScreenNum - 1)];
}

}  // namespace game
