#pragma once
#include <string>

#include "engine/core/component.h"
#include "game/model/process_receiver.h"

namespace game {

// A progress bar with a percent text that snaps to the quarter just crossed: used by the
// model tiles and by the play session.
class ProcessController : public engine::Component, public ProcessReceiver {
public:
    // The accumulated progress, 0..1.
    float FillAmount = 0;
    // What the bar shows (the text and what a tile copies).
    float processFake = 0;
    // The quarter reached: 1 at 0.25, 2 at 0.5, 3 at 0.75 and above.
    int number = 0;
    // Whether the full-colour bar image follows the progress.
    bool listProcess = true;

    // What the widgets show.
    float imgProcessFill = 0;
    float imgProcessFullColorFill = 0;
    std::string txtProcess = "0%";

    void UpdateProcess(float value) override;
    void ResetUI() override;
    // Both arguments are ignored, as the tiles and the session call it.
    void ShowCompleteProgress(int number = 0, bool state = false);
};

}  // namespace game
