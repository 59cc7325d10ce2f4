/*
 * Follows a ProcessController once per frame and touches the widgets only when the fill or the
 * text differs from what was last drawn.
 */
#include "game/selection/process_view.h"

#include <cmath>
#include <string>

#include "game/selection/process_controller.h"
#include "game/ui/widget_sync.h"

namespace game {

float ProcessView::Swept(float target) {
    // shownFill_ starts at -1, so the first refresh takes the value without a sweep.
    if (sweepSeconds <= 0 || shownFill_ < 0 || target <= shownFill_) return target;
    // Closes 99 % of the gap in sweepSeconds: ln(100) ~ 4.6.
    const float rate = 4.6f / sweepSeconds;
    // Scaled by frame time: with 0.6 seconds and a 1/60 second frame, about 12 % of the gap
    // closes.
    const float next = shownFill_ + (target - shownFill_) * (1.0f - std::exp(-rate * clock().deltaTime()));
    // The curve alone would only approach the target; the snap ends it.
    return target - next < 0.002f ? target : next;
}

void ProcessView::Refresh() {
    ProcessController* p = process.Get();
    if (!p) return;
    const float fill = Swept(p->imgProcessFullColorFill);
    if (fill != shownFill_) {
        shownFill_ = fill;
        SetImageFill(world(), imgProcessFullColor, shownFill_);
    }
    // While the bar sweeps, its percent counts along with it.
    const std::string text = fill == p->imgProcessFullColorFill
                                 ? p->txtProcess
                                 : std::to_string(int(std::floor(fill * 100.0f))) + "%";
    if (text != shownText_) {
        shownText_ = text;
        SetText(world(), txtProcess, shownText_);
    }
}

}  // namespace game
