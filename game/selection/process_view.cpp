#include "game/selection/process_view.h"

#include "game/selection/process_controller.h"
#include "game/ui/widget_sync.h"

namespace game {

void ProcessView::Refresh() {
    ProcessController* p = process.Get();
    if (!p) return;
    if (p->imgProcessFullColorFill != shownFill_) {
        shownFill_ = p->imgProcessFullColorFill;
        SetImageFill(world(), imgProcessFullColor, shownFill_);
    }
    if (p->txtProcess != shownText_) {
        shownText_ = p->txtProcess;
        SetText(world(), txtProcess, shownText_);
    }
}

}  // namespace game
