#include "engine/audio/sound_check.h"

#include <algorithm>

#include "engine/resources/small_file.h"

namespace engine {

namespace {

uint32_t Le32(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint32_t Le16(std::string_view b, size_t at) { return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8; }

bool Fail(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return false;
}

}  // namespace

bool CheckSoundBytes(std::string_view bytes, std::string* why) {
    if (bytes.size() > kMaxSoundFileBytes) return Fail(why, "the file is too large");
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return true;
    uint32_t channels = 0, rate = 0, bytesPerSecond = 0;
    uint64_t dataBytes = 0;
    bool haveData = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        std::string_view id = bytes.substr(at, 4);
        const uint64_t size = Le32(bytes, at + 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > bytes.size()) return Fail(why, "the sound format is cut short");
            channels = Le16(bytes, body + 2);
            rate = Le32(bytes, body + 4);
            bytesPerSecond = Le32(bytes, body + 8);
        } else if (id == "data") {
            haveData = true;
            dataBytes = std::min<uint64_t>(size, bytes.size() - body);
        }
        at = body + size_t(size) + (size & 1);
    }
    if (channels == 0 || rate == 0 || bytesPerSecond == 0) return Fail(why, "no usable sound format");
    if (channels > uint32_t(kMaxSoundChannels)) return Fail(why, std::to_string(channels) + " channels");
    if (rate > uint32_t(kMaxSoundRate)) return Fail(why, "a rate of " + std::to_string(rate) + " Hz");
    if (!haveData) return Fail(why, "no sound data");
    const double seconds = double(dataBytes) / double(bytesPerSecond);
    if (seconds > kMaxSoundSeconds) return Fail(why, "longer than " + std::to_string(int(kMaxSoundSeconds)) + " s");
    return true;
}

bool CheckSoundFile(const std::filesystem::path& file, std::string* why) {
    std::string bytes;
    if (!ReadSmallFile(file, kMaxSoundFileBytes, bytes, why)) return false;
    return CheckSoundBytes(bytes, why);
}

}  // namespace engine
