/*
 * Runs the motion of a win. Begin counts the model's marbles by colour, hands colours and weights
 * to the confetti and arms a slow turn, which Update then carries out frame by frame until End, a
 * touch or the loss of the model disarms it. Session, model and confetti are looked up through
 * handles when needed, and the code copes with a missing one. PopIn stands apart from that state
 * and only starts tweens.
 */
#include "game/ui/win_moment.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "game/data/data_asset.h"
#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/session_input.h"
#include "game/model/model_controller.h"
#include "game/model/part_the_model.h"
#include "game/ui/win_confetti.h"
#include "game/view/rotate_with_mouse.h"

namespace game {

ModelColours ModelColours::Of(const ModelController& model) {
    std::map<int, int> counts;
    for (const auto& handle : model.PartTheModelList) {
        if (const PartTheModel* part = handle.Get()) {
            for (const Marbles& m : part->MarblesList) {
                // A marble numbered zero or below takes no share, so a model with only such
                // marbles gives two empty lists.
                if (m.Number > 0) ++counts[m.Number];
            }
        }
    }
    std::vector<std::pair<int, int>> byUse(counts.begin(), counts.end());
    // The map hands its pairs over by ascending number and the stable sort keeps that order on
    // ties: counts of 5, 9 and 5 for numbers 1, 2 and 3 come out as 2, 1, 3.
    std::stable_sort(byUse.begin(), byUse.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    ModelColours out;
    const DataAsset* palette = DataAsset::I();
    for (const auto& [number, count] : byUse) {
        // Without a palette the entry turns white but is still pushed, so both lists stay the same
        // length and an index means the same colour in each.
        out.colours.push_back(palette ? palette->PaletteColor(number) : glm::vec4(1.0f));
        out.marbles.push_back(count);
    }
    return out;
}

void WinMoment::Begin() {
    GamePlayController* s = session.Get();
    ModelController* mc = s ? s->model.Get() : nullptr;
    if (auto* c = confetti.Get()) {
        const ModelColours paint = mc ? ModelColours::Of(*mc) : ModelColours{};
        // The main colours lead, and a few eye marbles still get their share.
        std::vector<float> weights;
        // A power below 1 flattens the spread: 1000 marbles against 10 is 100 to 1 by count, but
        // about 16 to 1 by weight.
        for (int n : paint.marbles) weights.push_back(std::pow(float(n), 0.6f));
        c->Begin(paint.colours, weights);
    }
    turning_ = mc != nullptr;
    sinceBegin_ = 0;
}

void WinMoment::PopIn(engine::ObjectId group) {
    engine::GameObject* go = world().Resolve(group);
    if (!go) return;
    float delay = 0;
    for (engine::Transform* child : go->transform().children()) {
        // Shrunk at once, not when the delay ends, so later children wait at this size. The third
        // child starts growing at 0.16 s and is done at 0.51 s.
        child->SetLocalScale(glm::vec3(0.4f, 0.4f, 1.0f));
        engine::DoScale(*child, glm::vec3(1.0f), kPopSeconds).SetEase(engine::Ease::OutBack).SetDelay(delay);
        delay += kPopStagger;
    }
}

void WinMoment::End() {
    turning_ = false;
    if (auto* c = confetti.Get()) c->Stop();
}

void WinMoment::Update() {
    if (!turning_) return;
    sinceBegin_ += clock().deltaTime();
    GamePlayController* s = session.Get();
    ModelController* mc = s ? s->model.Get() : nullptr;
    if (!mc) {
        turning_ = false;
        return;
    }
    // A finger on the model takes it over for good.
    if (SessionInput::TouchCount(world()) > 0) {
        // Only Begin arms the turn again, so lifting the finger does not resume it.
        turning_ = false;
        return;
    }
    const RotateWithMouse* rot = s->RotateWithMouse.Get();
    // Held while the view turns back (and while two fingers pinch).
    if (sinceBegin_ < kTurnDelaySeconds || (rot && rot->isPause)) return;
    // The same pivot a finger drag turns about, so the model does not shift to another centre;
    // without one it spins about its own position.
    engine::GameObject* pivot = rot ? world().Resolve(rot->objectCenter) : nullptr;
    engine::Transform& t = mc->transform();
    const glm::vec3 centre = pivot ? pivot->transform().position() : t.position();
    t.RotateAround(centre, {0, 1, 0}, kTurnDegreesPerSecond * clock().deltaTime());
}

}  // namespace game
