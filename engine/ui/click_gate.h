#pragma once

namespace engine {

// Implemented by a screen that holds back clicks on the buttons inside it, e.g. for a moment
// after it appears, when a tap is still the tail of the one that brought it up. A button asks
// the nearest gate at or above it; a held-back click does not count as a click at all.
class IClickGate {
public:
    virtual ~IClickGate() = default;
    virtual bool TakesClicks() const = 0;
};

}  // namespace engine
