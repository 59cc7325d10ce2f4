/*
 * Plays haptic presets on the world's device, first with no motor and then with a fake one that
 * logs each strength and duration. The device records the preset names in both cases.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/platform/rumble.h"
#include "sdk/haptics/haptics.h"

namespace {

// Writes to a list the test owns, because the device takes ownership of the rumble itself. The
// list must outlive every Play.
class FakeRumble : public engine::Rumble {
public:
    explicit FakeRumble(std::vector<std::pair<float, int>>* log) : log_(log) {}
    bool Play(float strength, int ms) override {
        log_->emplace_back(strength, ms);
        return true;
    }
    std::string Describe() const override { return "fake motor"; }

private:
    std::vector<std::pair<float, int>>* log_;
};

TEST(HapticsDevice, WithoutAMotorPresetsAreOnlyRecorded) {
    engine::World world;
    auto& device = world.Get<sdk::HapticsDevice>();
    EXPECT_FALSE(device.hasMotor());
    device.Play("SoftImpact");
    EXPECT_EQ(device.recorded().played(), std::vector<std::string>{"SoftImpact"});
}

TEST(HapticsDevice, WithAMotorEachPresetShakesItAndIsRecorded) {
    engine::World world;
    auto& device = world.Get<sdk::HapticsDevice>();
    std::vector<std::pair<float, int>> shakes;
    device.SetRumble(std::make_unique<FakeRumble>(&shakes));
    for (const char* preset : {"SoftImpact", "MediumImpact", "Success"}) device.Play(preset);
    ASSERT_EQ(shakes.size(), 3u);
    // Stronger and longer from a soft tap to a win.
    EXPECT_LT(shakes[0].first, shakes[1].first);
    EXPECT_LT(shakes[1].first, shakes[2].first);
    // Duration is compared only for the last two presets; strength must rise at each step.
    EXPECT_LT(shakes[1].second, shakes[2].second);
    EXPECT_EQ(device.recorded().played().size(), 3u);
}

}  // namespace
