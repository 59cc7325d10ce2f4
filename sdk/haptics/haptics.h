#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

// A haptics library with named presets ("SoftImpact", "MediumImpact", "Success").
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Play(std::string_view preset) = 0;
};

// The desktop has no vibration motor: presets are recorded (tests, state dumps) and logged
// at debug level.
class RecordingHaptics : public Haptics {
public:
    void Play(std::string_view preset) override;
    const std::vector<std::string>& played() const { return played_; }
    void Clear() { played_.clear(); }

private:
    std::vector<std::string> played_;
};

}  // namespace sdk
