/*
 * Runs one full-screen ad slot as a state machine whose answers and notifications all pass through
 * the core's queue, so signals are emitted from ticks and not from inside Load or Show. Load moves
 * Idle to Loading and then Ready, Show takes a fresh ad to the surface, and the surface's closed
 * event returns the slot to Idle. Queued callbacks hold a bare `this`, so the unit must outlive
 * whatever the core still has pending.
 */
#include "sdk/ads/full_screen_unit.h"

#include "engine/log/log.h"

namespace sdk::ads {

namespace {
constexpr int kNoFill = 204;
constexpr int kExpired = -2;
constexpr int kNotReady = -1;
constexpr int kNoSurface = -3;
}  // namespace

FullScreenUnit::FullScreenUnit(AdNetworkCore& core, AdFormat format, std::string operationPrefix)
    : core_(core), format_(format), prefix_(std::move(operationPrefix)) {}

const char* FullScreenUnit::StateName(State state) {
    switch (state) {
        case State::Idle: return "idle";
        case State::Loading: return "loading";
        case State::Ready: return "ready";
        case State::Showing: return "showing";
    }
    return "idle";
}

void FullScreenUnit::Load() {
    if (state_ == State::Loading || state_ == State::Showing) return;
    // A fresh ad makes this call a silent no-op. For an expired one IsReady resets the state and
    // queues loadFailed, and a new load starts below.
    if (state_ == State::Ready && IsReady()) return;
    state_ = State::Loading;
    core_.Answer(
        Op("load"), core_.profile().loadLatency,
        [this] {
            if (state_ == State::Ready) {
                signals.loaded.Emit(unitId_);  // a doubled answer: the ad is already there
                return;
            }
            // Answers that find the unit out of Loading are dropped, such as the second of a
            // doubled answer after the first found no fill and left it Idle.
            if (state_ != State::Loading) return;
            if (!core_.Fills()) {
                state_ = State::Idle;
                signals.loadFailed.Emit(unitId_, AdError{kNoFill, "No fill"});
                return;
            }
            state_ = State::Ready;
            loadedAt_ = core_.now();
            creative_ = core_.NextCreative();
            signals.loaded.Emit(unitId_);
        },
        [this](const AdError& error) {
            if (state_ != State::Loading) return;
            state_ = State::Idle;
            signals.loadFailed.Emit(unitId_, error);
        });
}

// Asking can change the state: an ad loaded at 100 with 3600 seconds to live is ready until just
// before 3700, then the first call drops it. As the state is then Idle, later calls do not report
// the same expiry again.
bool FullScreenUnit::IsReady() {
    if (state_ != State::Ready) return false;
    if (core_.now() - loadedAt_ < core_.profile().expirySeconds) return true;
    state_ = State::Idle;
    core_.Later([this] { signals.loadFailed.Emit(unitId_, AdError{kExpired, "The ad expired"}); });
    return false;
}

void FullScreenUnit::Notify(std::function<void()> fn) {
    // Ties the notification to the current show. If a late `hidden` from show 1 comes due after
    // show 2 began, the serials differ and it is dropped.
    const uint64_t serial = showSerial_;
    auto guarded = [this, serial, fn] {
        if (serial == showSerial_) fn();
    };
    switch (showOutcome_.kind) {
        case Outcome::Kind::Never: return;
        case Outcome::Kind::Twice:
            core_.Later(guarded);
            core_.Later(guarded);
            return;
        case Outcome::Kind::Late: core_.After(showOutcome_.lateSeconds, guarded); return;
        default: core_.Later(guarded); return;
    }
}

void FullScreenUnit::Show() {
    if (!IsReady()) {
        core_.Later([this] { signals.displayFailed.Emit(unitId_, AdError{kNotReady, "No ad is ready"}); });
        return;
    }
    // Decided once per show and kept, because Notify applies the same outcome to each later event
    // of this card.
    showOutcome_ = core_.Decide(Op("show"));
    // Raised only after the readiness check, so a refused Show does not silence notifications
    // still due from the previous card.
    ++showSerial_;
    if (showOutcome_.kind == Outcome::Kind::Never) {
        state_ = State::Idle;  // the network swallowed the request: no card, no notification
        return;
    }
    if (showOutcome_.kind == Outcome::Kind::Fail || !core_.surface()) {
        state_ = State::Idle;
        const AdError error = showOutcome_.kind == Outcome::Kind::Fail
                                  ? showOutcome_.error
                                  : AdError{kNoSurface, "Nowhere to show the ad"};
        core_.Later([this, error] { signals.displayFailed.Emit(unitId_, error); });
        return;
    }
    const AdSurface::FullScreenCard card = core_.CardFor(format_, creative_);
    AdSurface::FullScreenEvents events;
    events.clicked = [this] {
        ++clicks_;
        Notify([this] { signals.clicked.Emit(unitId_); });
    };
    events.rewardEarned = [this] { Notify([this] { signals.rewardReceived.Emit(unitId_); }); };
    events.closed = [this] {
        // The state changes at once while the signal waits for a tick, so a `hidden` handler can
        // call Load and have it accepted.
        state_ = State::Idle;
        Notify([this] { signals.hidden.Emit(unitId_); });
    };
    // Set before the call, so that a surface which closes the card inside ShowFullScreen does not
    // have its Idle overwritten.
    state_ = State::Showing;
    if (!core_.surface()->ShowFullScreen(card, std::move(events))) {
        state_ = State::Idle;
        core_.Later([this] { signals.displayFailed.Emit(unitId_, AdError{kNoSurface, "The ad could not be shown"}); });
        return;
    }
    ++impressions_;
    // Display and revenue share one notification: a doubled outcome reports both twice, while
    // impressions_ counts the card once.
    Notify([this] {
        signals.displayed.Emit(unitId_);
        if (onRevenue) onRevenue(AdImpression{core_.profile().name, unitId_, format_, core_.profile().revenuePerImpression});
    });
}

}  // namespace sdk::ads
