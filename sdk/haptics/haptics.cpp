/*
 * Maps a preset name to a strength and a duration for the motor, after noting the name in a
 * bounded list that works without one.
 */
#include "sdk/haptics/haptics.h"

#include "engine/log/log.h"
#include "engine/platform/rumble.h"

namespace sdk {

void RecordingHaptics::Play(std::string_view preset) {
    // Dropping half at a time keeps each play cheap on average.
    if (played_.size() >= 2 * kRemembered) played_.erase(played_.begin(), played_.end() - kRemembered);
    played_.emplace_back(preset);
    engine::Log().debug("haptics: {}", preset);
}

HapticsDevice::HapticsDevice(engine::World& world) : Subsystem(world) {}
// Defined here because the header only forward-declares Rumble, and unique_ptr needs the complete
// type to delete it.
HapticsDevice::~HapticsDevice() = default;

void HapticsDevice::SetRumble(std::unique_ptr<engine::Rumble> rumble) {
    // The previous motor is destroyed here; passing null leaves the device recording only.
    rumble_ = std::move(rumble);
    if (rumble_) engine::Log().info("haptics: {}", rumble_->Describe());
}

HapticsDevice::Shake HapticsDevice::ShakeOf(std::string_view preset) {
    if (preset == "Success") return {0.8f, 180};
    if (preset == "MediumImpact") return {0.5f, 40};
    return {0.3f, 25};
}

void HapticsDevice::Play(std::string_view preset) {
    recorded_.Play(preset);
    if (!rumble_) return;
    const Shake shake = ShakeOf(preset);
    rumble_->Play(shake.strength, shake.milliseconds);
}

}  // namespace sdk
