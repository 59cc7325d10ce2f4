#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace game {

class ProcessController;

// Draws a progress bar's state: the fill of the full-colour bar and the percent text, copied
// from its ProcessController when they change.
class ProcessView : public engine::Component {
public:
    // A pleasant sweep for a bar that is watched while it grows.
    static constexpr float kSweepSeconds = 0.6f;

    engine::Handle<ProcessController> process;
    engine::ObjectId imgProcessFullColor;
    engine::ObjectId txtProcess;
    // 0: the bar jumps to each new value. Otherwise it sweeps up to it, easing out, in about
    // this many seconds of game time, the percent counting along; it still drops at once.
    float sweepSeconds = 0;

    // What the bar shows now (it trails the progress while it sweeps).
    float shownFill() const { return shownFill_; }

    // Copies at once (the view also follows by itself every frame).
    void Refresh();

protected:
    void LateUpdate() override { Refresh(); }

private:
    // The fill the bar is on its way to show (its sweep's end).
    float Swept(float target);

    float shownFill_ = -1;
    std::string shownText_;
};

}  // namespace game
