#pragma once
#include "engine/core/component.h"
#include "engine/core/object_id.h"

namespace game {

// The gameplay tutorial: the tap hand first, the turn hand after a tap, finished by a turn
// (or by closing the auto-fill hint). Every step does nothing once the tutorial is finished,
// which is kept in the save store ("KeyTut"). The hint objects are the session's scene fields,
// read when a step runs.
class TutorialHints {
public:
    TutorialHints(engine::Component& owner, const engine::ObjectId& tapHand, const engine::ObjectId& turnHand,
                  const engine::ObjectId& autoFillHint)
        : owner_(owner), tapHand_(tapHand), turnHand_(turnHand), autoFillHint_(autoFillHint) {}

    bool Done() const;
    // The session's first start: an unfinished tutorial shows the tap hand.
    void Begin();
    // A one-finger tap: the tap hand gives way to the turn hand.
    void Tapped();
    // A one-finger turn ended: the turn hand goes and the tutorial is finished.
    void Turned();
    // The auto-fill hint was closed: the tutorial is finished.
    void AutoFillHintClosed();
    // A part became current. `marblesInBucket` is the bucket count the last press saw: more
    // than 3 advances the tutorial; otherwise it is set to 5 so the next part change does,
    // unless a press records a smaller count first.
    void PartChanged(int& marblesInBucket);

private:
    bool Shown(engine::ObjectId id) const;
    void Show(engine::ObjectId id, bool shown) const;
    void Finish() const;

    engine::Component& owner_;
    const engine::ObjectId& tapHand_;
    const engine::ObjectId& turnHand_;
    const engine::ObjectId& autoFillHint_;
};

}  // namespace game
