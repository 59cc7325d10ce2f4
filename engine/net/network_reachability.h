#pragma once
#include "engine/core/subsystem.h"

namespace engine {

// How the device reports its connection. The desktop build has no way to ask the system
// cheaply each frame, so it reports a local network; scripts and tests switch it off and on.
enum class Reachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

class NetworkReachability : public Subsystem {
public:
    explicit NetworkReachability(World& world) : Subsystem(world) {}

    Reachability reachability() const { return reachability_; }
    bool isReachable() const { return reachability_ != Reachability::NotReachable; }
    void SetReachability(Reachability reachability) { reachability_ = reachability; }

private:
    Reachability reachability_ = Reachability::ReachableViaLocalAreaNetwork;
};

}  // namespace engine
