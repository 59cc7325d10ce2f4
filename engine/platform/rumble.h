#pragma once
#include <string>

namespace engine {

// A vibration motor (a game controller's rumble). The desktop may have none.
class Rumble {
public:
    virtual ~Rumble() = default;
    // Shakes at `strength` (0..1) for `milliseconds`. False when no motor took it.
    virtual bool Play(float strength, int milliseconds) = 0;
    virtual std::string Describe() const = 0;
};

}  // namespace engine
