#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/subsystem.h"

namespace engine {
class Rumble;
}

namespace sdk {

// A haptics library with named presets ("SoftImpact", "MediumImpact", "Success").
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Play(std::string_view preset) = 0;
};

// Remembers the presets played (tests, state dumps), the last kRemembered at least, and logs
// each at debug level.
class RecordingHaptics : public Haptics {
public:
    static constexpr size_t kRemembered = 1024;

    void Play(std::string_view preset) override;
    const std::vector<std::string>& played() const { return played_; }
    void Clear() { played_.clear(); }

private:
    std::vector<std::string> played_;
};

// The device's haptics: a preset shakes the rumble motor of a game controller when one is
// there; every preset is recorded either way, so a desktop without a motor still shows
// what would have been felt.
class HapticsDevice : public engine::Subsystem, public Haptics {
public:
    explicit HapticsDevice(engine::World& world);
    ~HapticsDevice() override;

    void SetRumble(std::unique_ptr<engine::Rumble> rumble);
    bool hasMotor() const { return rumble_ != nullptr; }

    void Play(std::string_view preset) override;
    const RecordingHaptics& recorded() const { return recorded_; }
    RecordingHaptics& recorded() { return recorded_; }

    // How hard and how long each preset shakes; unknown names shake like "SoftImpact".
    struct Shake {
        float strength;
        int milliseconds;
    };
    static Shake ShakeOf(std::string_view preset);

private:
    RecordingHaptics recorded_;
    std::unique_ptr<engine::Rumble> rumble_;
};

}  // namespace sdk
