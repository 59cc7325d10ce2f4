/*
 * Builds the title and the progress bar from interface objects placed under a given parent.
 * Nothing here takes touches, and nothing is animated: the bar starts empty, and the caller moves
 * its fill through the id it gets back.
 */
#include "game/app/boot_art.h"

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/ui_kit.h"

namespace game {

namespace {
using namespace uikit;
constexpr glm::vec2 kBarSize{720, 64};
constexpr float kDot = 54.0f;
}  // namespace

void MakeBootTitle(engine::World& world, engine::Transform& parent, float fromTop) {
    engine::GameObject& title = Placed(world, &parent, "Title", {0.5f, 1.0f}, {0, -fromTop}, {1000, 420});
    const char* lines[] = {"Marble", "Colouring"};
    const float sizes[] = {150, 118};
    for (int i = 0; i < 2; ++i) {
        const float y = i == 0 ? -20.0f : -190.0f;
        // A soft shadow under the white letters lifts them off any background.
        engine::GameObject& shadow = Placed(world, &title.transform(), std::string(lines[i]) + "Shadow",
                                            {0.5f, 1.0f}, {8, y - 10}, {1000, 180});
        AddText(shadow, lines[i], sizes[i], glm::vec4(0.16f, 0.25f, 0.55f, 0.45f), engine::TextAnchor::MiddleCenter,
                true)
            .raycastTarget = false;
        // Made after its shadow, so it is drawn on top; the shadow sits 8 to the right and 10
        // lower.
        engine::GameObject& text = Placed(world, &title.transform(), lines[i], {0.5f, 1.0f}, {0, y}, {1000, 180});
        AddText(text, lines[i], sizes[i], colors::kWhite, engine::TextAnchor::MiddleCenter, true).raycastTarget =
            false;
    }
    // A row of marbles in the screens' colours, like a bucket bar.
    const glm::vec4 dots[] = {colors::kPink, colors::kOrange, colors::kYellow, colors::kGreen, colors::kTeal,
                              colors::kHeader, colors::kPurple};
    const int n = int(std::size(dots));
    for (int i = 0; i < n; ++i) {
        // Centres the row on the title with 72 between marbles (54 wide plus a gap of 18): with 7
        // marbles the first is at -216, the fourth at 0 and the last at 216.
        const float x = (float(i) - float(n - 1) * 0.5f) * (kDot + 18.0f);
        engine::GameObject& dot = Placed(world, &title.transform(), "Marble" + std::to_string(i), {0.5f, 0.0f},
                                         {x, 10}, {kDot, kDot});
        AddImage(dot, "ButtonRound", dots[i]).raycastTarget = false;
    }
}

engine::ObjectId MakeBootBar(engine::World& world, engine::Transform& parent, float fromBottom) {
    engine::GameObject& bar = Placed(world, &parent, "Loading", {0.5f, 0.0f}, {0, fromBottom}, kBarSize);
    AddImage(bar, "Bar", glm::vec4(1.0f, 1.0f, 1.0f, 0.85f)).raycastTarget = false;
    // Inset by 8 on each side, so the bar shows as a rim around a fill of 704 by 48.
    engine::GameObject& fill = Filling(world, &bar.transform(), "ImgFill", {8, 8}, {-8, -8});
    auto& image = AddImage(fill, "BarFill", colors::kGreen);
    // Filled and horizontal, so the fill amount is the share of the width drawn: 0.5 shows half of
    // it.
    image.SetType(engine::Image::Type::Filled);
    image.SetFillMethod(engine::Image::FillMethod::Horizontal);
    image.SetFillAmount(0);
    image.raycastTarget = false;
    return fill.id();
}

}  // namespace game
