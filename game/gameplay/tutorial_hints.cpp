#include "game/gameplay/tutorial_hints.h"

#include "engine/core/world.h"
#include "engine/store/save_store.h"
#include "game/data/key_save_manager.h"
#include "game/data/persisted_keys.h"

namespace game {

bool TutorialHints::Done() const {
    return owner_.world().Get<engine::SaveStore>().Load<bool>(KeySaveManager::KeyTut, SaveDefaults::KeyTut);
}

bool TutorialHints::Shown(engine::ObjectId id) const {
    engine::GameObject* go = owner_.world().Resolve(id);
    return go && go->activeSelf();
}

void TutorialHints::Show(engine::ObjectId id, bool shown) const {
    if (engine::GameObject* go = owner_.world().Resolve(id)) go->SetActive(shown);
}

// Often set while a model opens; lost only to a power cut in the next moments (the hints
// then show once more), so the frame does not wait for the disk.
void TutorialHints::Finish() const { owner_.world().Get<engine::SaveStore>().SaveSoon(KeySaveManager::KeyTut, true); }

void TutorialHints::Begin() {
    if (!Done()) Show(tapHand_, true);
}

void TutorialHints::Tapped() {
    if (Done() || !Shown(tapHand_)) return;
    Show(tapHand_, false);
    Show(turnHand_, true);
}

void TutorialHints::Turned() {
    if (Done() || !Shown(turnHand_)) return;
    Show(turnHand_, false);
    Finish();
}

void TutorialHints::AutoFillHintClosed() {
    if (Done() || !Shown(autoFillHint_)) return;
    Show(autoFillHint_, false);
    Finish();
}

void TutorialHints::PartChanged(int& marblesInBucket) {
    if (marblesInBucket > 3) {
        Turned();
        Tapped();
    } else {
        marblesInBucket = 5;
    }
}

}  // namespace game
