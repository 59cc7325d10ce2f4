#pragma once

namespace engine {

// How the device reports its connection.
enum class Reachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

}  // namespace engine
