#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/subsystem.h"
#include "engine/net/reachability.h"

namespace engine {

class ReachabilityProbe;

// How the device reports its connection, read by the game every frame without waiting.
//
// With a probe installed the answer follows the system (the probe looks at most once a
// second on its own thread), debounced: going offline takes `kOfflineAfter` failed looks in a
// row, so one lost packet never blocks play, while a single good look brings the device back.
// Without a probe the device reports a local network. An override (scripts' `network on|off`,
// the settings file) wins over both until it is cleared.
class NetworkReachability : public Subsystem {
public:
    static constexpr int kOfflineAfter = 2;

    explicit NetworkReachability(World& world);
    ~NetworkReachability() override;

    Reachability reachability() const { return override_ ? *override_ : reachability_; }
    bool isReachable() const { return reachability() != Reachability::NotReachable; }
    // Pins the answer (an override).
    void SetReachability(Reachability reachability) { override_ = reachability; }
    void ClearOverride() { override_.reset(); }
    bool overridden() const { return override_.has_value(); }

    void SetProbe(std::unique_ptr<ReachabilityProbe> probe);
    bool probing() const { return probe_ != nullptr; }

    // Takes one look's answer (the probe's, or a test's): the debouncing above.
    void TakeAnswer(Reachability answer);

    void PreUpdate() override;

private:
    Reachability reachability_ = Reachability::ReachableViaLocalAreaNetwork;
    std::optional<Reachability> override_;
    std::unique_ptr<ReachabilityProbe> probe_;
    uint64_t seen_ = 0;
    int failures_ = 0;
};

}  // namespace engine
