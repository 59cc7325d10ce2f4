/*
 * Checks that seconds since the Unix epoch become ISO 8601 UTC text, and that the recogniser
 * accepts that form but refuses other or longer text.
 */
#include "engine/time/utc_text.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(UtcText, WritesIsoUtcAndKnowsItsOwnForm) {
    EXPECT_EQ(UtcText(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(UtcText(1798163580), "2026-12-25T01:53:00Z");
    EXPECT_TRUE(IsUtcText(UtcText(1798163580)));
    for (const char* bad : {"", "0001-01-01", "2026-12-25 03:13:00", "2026-12-25T03:13:00Z junk", "12/25/2026 3:13 AM"})
        EXPECT_FALSE(IsUtcText(bad)) << bad;
}

}  // namespace
}  // namespace engine
