/*
 * Adapts the fault injector to the callback the networks consult, turning each fault mode into the
 * matching outcome kind.
 */
#include "game/ads/ads_faults.h"

#include "engine/faults/fault_injector.h"

namespace game {

sdk::ads::OutcomeSource OutcomesFrom(engine::FaultInjector& faults) {
    // Holds the injector by reference, so the injector must outlive every network given this
    // source.
    return [&faults](std::string_view operation) {
        using Kind = sdk::ads::Outcome::Kind;
        sdk::ads::Outcome outcome;
        const std::optional<engine::Fault> fault = faults.Take(operation);
        // No fault for this operation means the default outcome goes back untouched.
        if (!fault) return outcome;
        switch (fault->mode) {
            case engine::FaultMode::Fail:
                outcome.kind = Kind::Fail;
                outcome.error = {fault->code, fault->text};
                break;
            case engine::FaultMode::NeverAnswer: outcome.kind = Kind::Never; break;
            case engine::FaultMode::AnswerTwice: outcome.kind = Kind::Twice; break;
            case engine::FaultMode::AnswerLate:
                outcome.kind = Kind::Late;
                // Only a late answer carries a delay; only a failure carries a code and text.
                outcome.lateSeconds = fault->delaySeconds;
                break;
        }
        return outcome;
    };
}

}  // namespace game
