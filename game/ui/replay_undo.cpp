#include "game/ui/replay_undo.h"

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "game/data/progress_record.h"
#include "game/data/record_setup.h"
#include "game/gameplay/game_play_controller.h"
#include "game/model/model_controller.h"
#include "game/ui/button_feedback.h"

namespace game {

void ReplayUndo::Offer() {
    if (const DataModel* open = world().Get<ProgressRecord>().openRecord()) Offer(*open);
}

void ReplayUndo::Offer(const DataModel& before) {
    const ProgressRecord& records = world().Get<ProgressRecord>();
    if (!records.openRecord() || !HasProgress(before)) return;
    before_ = CopyDataModel(before);
    catergory_ = records.openCatergory();
    model_ = records.openModel();
    left_ = kShowSeconds;
    gameObject().SetActive(true);
}

void ReplayUndo::OnClickUndo() {
    if (!before_) return;
    const ProgressRecord& records = world().Get<ProgressRecord>();
    GamePlayController* s = session.Get();
    // Only the model the offer was made for, while it is still the one being played.
    if (s && s->model.Get() && records.openCatergory() == catergory_ && records.openModel() == model_) {
        ButtonFeedback::Click(world());
        const DataModel before = *before_;
        s->RestoreModel(before);
        engine::Log().info("replay of {} taken back", ToString(model_));
    }
    Withdraw();
}

void ReplayUndo::Withdraw() {
    before_.reset();
    left_ = 0;
    if (gameObject().activeSelf()) gameObject().SetActive(false);
}

void ReplayUndo::Update() {
    if (!before_) {
        gameObject().SetActive(false);
        return;
    }
    // Real seconds: a popup or an ad that stops the game clock does not stretch the offer.
    left_ -= clock().unscaledDeltaTime();
    if (left_ <= 0) Withdraw();
}

}  // namespace game
