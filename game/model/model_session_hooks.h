#pragma once
#include "engine/routine/routine.h"
#include "game/data/type_part.h"

namespace game {

class PartTheModel;

// What a model being played calls in its play session. The session implements it on its
// controller component and hands that component to the model (ModelController::SetSession);
// with no session every call is skipped.
class ModelSessionHooks {
public:
    virtual ~ModelSessionHooks() = default;

    // Makes part `index` of the model current (the session calls back the part's SetPartChoose).
    virtual void SetPartChoose(int index) = 0;
    // What a part reports of its own state, each once: a marble claimed for colouring, the
    // part made current, the part's last marble coloured.
    virtual void MarbleColoured(TypePart typePart, int id) = 0;
    virtual void PartShown(TypePart typePart) = 0;
    virtual void PartFinished(TypePart typePart) = 0;
    // Auto-fill mode is on.
    virtual bool isTest() const = 0;
    // At least one finger (or the mouse button) is down.
    virtual bool IsFingerOnScreen() const = 0;
    // The next fill step may run.
    virtual void SetAutoFill(bool value) = 0;
    // The HUD buttons are locked while the model completes.
    virtual void SetLockButton(bool value) = 0;
    // The completion sequence; the part that finished the model runs it as its own routine.
    virtual engine::Routine DoneGame() = 0;
    // Centroid point anchors: the first part, and the part measured last. No-ops when the
    // session has no centroid point.
    virtual void SetPostionPart0(PartTheModel& part) = 0;
    virtual void SetPostionPartN(PartTheModel& part) = 0;
    // After the last part is set up: every colour of the model in the bucket bar, no counts.
    virtual void ShowAllBucketInModel() = 0;
    // All parts are set up.
    virtual void SetIsIsPlay(bool value) = 0;
    // Releases the session's input lock.
    virtual void UnLock() = 0;
    // The win view of a model that is already done.
    virtual void SetUpUIWinGame() = 0;
};

}  // namespace game
