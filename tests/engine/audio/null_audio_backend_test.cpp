#include "engine/audio/null_audio_backend.h"

#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

// A headless run plays a sound per coloured marble; what is remembered of that stays bounded.
TEST(NullAudioBackend, ALongRunKeepsTheLatestPlaysInOrderAndNoMore) {
    NullAudioBackend backend;
    const size_t plays = 10 * NullAudioBackend::kRemembered + 3;
    for (size_t i = 0; i + 1 < plays; ++i) backend.PlayEffect("Sounds/pop" + std::to_string(i), 0.5f);
    backend.PlayMusic("Sounds/music", true, 0.8f);
    const auto& kept = backend.played();
    ASSERT_GE(kept.size(), NullAudioBackend::kRemembered);
    ASSERT_LE(kept.size(), 2 * NullAudioBackend::kRemembered);
    for (size_t i = 0; i + 1 < kept.size(); ++i)
        EXPECT_EQ(kept[i].clip, "Sounds/pop" + std::to_string(plays - kept.size() + i));
    EXPECT_EQ(kept.back().source, "music");
    EXPECT_TRUE(kept.back().loop);
    EXPECT_EQ(backend.music(), "Sounds/music");
}

}  // namespace
}  // namespace engine
