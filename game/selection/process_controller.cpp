/*
 * Adds up progress in steps and turns it into a fill, a quarter number and a percent text, which
 * ProcessView reads to draw the bar.
 */
#include "game/selection/process_controller.h"

#include <cmath>

#include "engine/log/log.h"

namespace game {

void ProcessController::UpdateProcess(float value) {
    const int before = number;
    FillAmount += value;
    if (FillAmount >= 1.0f) {
        FillAmount = 1.0f;
        number = 3;
    } else if (FillAmount >= 0.75f) {
        number = 3;
    } else if (FillAmount >= 0.5f) {
        number = 2;
    } else if (FillAmount >= 0.25f) {
        number = 1;
    }
    ShowCompleteProgress();
    // Runs after ShowCompleteProgress so it can replace the exact text: going from 0.125 to 0.3125
    // shows "25%", not "31%", while the bar's fill stays 0.3125. Above 0.99 the exact text
    // remains, so a finished model reads "100%".
    if (number > before && FillAmount <= 0.99f) {
        engine::Log().debug("da vao day roi nhe");
        processFake = 0.25f * float(number);
        txtProcess = std::to_string(25 * number) + "%";
    }
}

void ProcessController::ResetUI() {
    number = 0;
    FillAmount = 0;
    processFake = 0;
    imgProcessFill = 0;
    txtProcess = "0%";
    ShowCompleteProgress();
}

void ProcessController::ShowCompleteProgress(int, bool) {
    processFake = FillAmount;
    txtProcess = std::to_string(int(std::floor(FillAmount * 100.0f))) + "%";
    if (listProcess) imgProcessFullColorFill = processFake;
}

}  // namespace game
