/*
 * Checks that the recorder keeps preset names in play order, can be cleared, and holds a bounded
 * number of them over a long run.
 */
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

TEST(RecordingHaptics, ALongRunKeepsTheLatestPresetsInOrderAndNoMore) {
    sdk::RecordingHaptics haptics;
    const size_t plays = 10 * sdk::RecordingHaptics::kRemembered + 7;
    for (size_t i = 0; i < plays; ++i) haptics.Play("P" + std::to_string(i));
    const auto& kept = haptics.played();
    ASSERT_GE(kept.size(), sdk::RecordingHaptics::kRemembered);
    ASSERT_LE(kept.size(), 2 * sdk::RecordingHaptics::kRemembered);
    // The kept names must be the tail of the run. With N remembered and 10N + 7 plays, a list of
    // exactly N starts at P(9N + 7) and ends at P(10N + 6).
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i], "P" + std::to_string(plays - kept.size() + i));
}
