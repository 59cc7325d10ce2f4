#include "engine/audio/sound_check.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/store/temp_dir_support.h"

namespace engine {
namespace {

std::string Le32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string Le16(uint32_t v) { return {char(v), char(v >> 8)}; }

// A WAV file with the given format whose data chunk claims `dataBytes` (only a little of it
// is present, as in a file that lies about its length).
std::string Wav(uint32_t channels, uint32_t rate, uint32_t dataBytes) {
    const uint32_t bytesPerSecond = rate * channels * 2;
    std::string fmt = "fmt " + Le32(16) + Le16(1) + Le16(channels) + Le32(rate) + Le32(bytesPerSecond) +
                      Le16(channels * 2) + Le16(16);
    std::string data = "data" + Le32(dataBytes) + std::string(std::min<uint32_t>(dataBytes, 4096), '\0');
    return "RIFF" + Le32(uint32_t(4 + fmt.size() + data.size())) + "WAVE" + fmt + data;
}

struct Case {
    std::string bytes;
    bool ok;
    const char* says;
};

std::vector<Case> Cases() {
    return {
        {Wav(2, 44100, 4096), true, ""},
        {Wav(1, 22050, 0xFFFFFFF0u), true, ""},  // claims hours, holds 4 KB: judged by what is there
        {Wav(64, 44100, 4096), false, "channels"},
        {Wav(2, 10000000, 4096), false, "Hz"},
        {"RIFF" + Le32(4) + "WAVE", false, "format"},
        {Wav(2, 44100, 4096).substr(0, 30), false, "cut short"},
        {"OggS not a wave file", true, ""},
        {Wav(2, 44100, 4096) + "LIST" + Le32(6) + "abcdef" + "fmt " + Le32(8) + "short", false, "cut short"},
    };
}

TEST(SoundCheckTest, SoundsBeyondWhatContentNeedsAreRefusedBeforeDecoding) {
    for (const auto& c : Cases()) {
        std::string why;
        EXPECT_EQ(CheckSoundBytes(c.bytes, &why), c.ok) << c.says << ": " << why;
        if (!c.ok) {
            EXPECT_NE(why.find(c.says), std::string::npos) << why;
        }
    }
}

// A file is judged as its bytes are, from its chunk headers alone.
TEST(SoundCheckTest, AFileIsJudgedAsItsBytesAre) {
    TempDir dir;
    const auto file = dir.path() / "sound.wav";
    for (const auto& c : Cases()) {
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << c.bytes;
        }
        std::string why;
        EXPECT_EQ(CheckSoundFile(file, &why), c.ok) << c.says << ": " << why;
        if (!c.ok) {
            EXPECT_NE(why.find(c.says), std::string::npos) << why;
        }
    }
    std::string why;
    EXPECT_FALSE(CheckSoundFile(dir.path() / "missing.wav", &why));
    EXPECT_EQ(why, "not found");
    std::filesystem::resize_file(file, kMaxSoundFileBytes + 1);  // sparse: nothing is written
    EXPECT_FALSE(CheckSoundFile(file, &why));
    EXPECT_NE(why.find("larger than"), std::string::npos) << why;
}

TEST(SoundCheckTest, AWaveLongerThanTheLimitIsRefused) {
    // A header claiming one byte a second, so a small file crosses the limit.
    std::string fmt = "fmt " + Le32(16) + Le16(1) + Le16(1) + Le32(8000) + Le32(1) + Le16(1) + Le16(8);
    const uint32_t bytes = uint32_t(kMaxSoundSeconds) + 100;
    std::string data = "data" + Le32(bytes) + std::string(bytes, '\x80');
    std::string why;
    EXPECT_FALSE(CheckSoundBytes("RIFF" + Le32(uint32_t(4 + fmt.size() + data.size())) + "WAVE" + fmt + data, &why));
    EXPECT_NE(why.find("longer than"), std::string::npos) << why;
}

}  // namespace
}  // namespace engine
