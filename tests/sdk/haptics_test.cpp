#include "sdk/haptics/haptics.h"

#include <gtest/gtest.h>

TEST(RecordingHaptics, RecordsPresetsInOrder) {
    sdk::RecordingHaptics haptics;
    sdk::Haptics& device = haptics;
    device.Play("SoftImpact");
    device.Play("Success");
    ASSERT_EQ(haptics.played().size(), 2u);
    EXPECT_EQ(haptics.played()[0], "SoftImpact");
    EXPECT_EQ(haptics.played()[1], "Success");
    haptics.Clear();
    EXPECT_TRUE(haptics.played().empty());
}
