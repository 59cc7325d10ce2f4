/*
 * Decides whether a sound may go on to decoding, from its size and, for RIFF/WAVE data, its chunk
 * headers. CheckSoundBytes and CheckSoundFile each apply the size limit first, then hand CheckWave
 * a reader over memory or over an open stream, so one walk serves both. The first limit broken
 * ends the check through Fail, which carries the reason out.
 */
#include "engine/audio/sound_check.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <system_error>


namespace engine {

namespace {

// Each byte goes through uint8_t first, since a char of 0x80 or more may be negative and would
// spread its sign over the upper bits. The caller must have checked that four bytes exist at `at`.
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

namespace {

// Up to `n` bytes from offset `at`; fewer at the end.
using ReadAt = std::function<std::string(uint64_t at, size_t n)>;

// Walks a RIFF/WAVE file's chunk headers without touching its samples.
bool CheckWave(uint64_t total, const ReadAt& read, std::string* why) {
    const std::string head = read(0, 12);
    if (head.size() < 12 || head.substr(0, 4) != "RIFF" || head.substr(8, 4) != "WAVE") return true;
    uint32_t channels = 0, rate = 0, bytesPerSecond = 0;
    uint64_t dataBytes = 0;
    bool haveData = false;
    // The 64-bit offset cannot wrap on a 32-bit chunk size, and each pass moves at least 8 bytes
    // on, so the walk ends.
    for (uint64_t at = 12; at + 8 <= total;) {
        const std::string chunk = read(at, 8);
        if (chunk.size() < 8) break;
        const std::string_view id = std::string_view(chunk).substr(0, 4);
        const uint64_t size = Le32(chunk, 4);
        const uint64_t body = at + 8;
        if (id == "fmt ") {
            const std::string format = read(body, 16);
            if (size < 16 || format.size() < 16) return Fail(why, "the sound format is cut short");
            channels = Le16(format, 2);
            rate = Le32(format, 4);
            bytesPerSecond = Le32(format, 8);
        } else if (id == "data") {
            haveData = true;
            // A header may claim more than the file holds, so the claim is cut to what follows it:
            // 0xFFFFFFFF with the body at 44 of a 1044-byte file counts as 1000. The loop
            // condition keeps the subtraction from going below zero.
            dataBytes = std::min<uint64_t>(size, total - body);
        }
        // An odd-sized chunk is followed by a pad byte its size leaves out: a 5-byte body at 20
        // puts the next header at 26.
        at = body + size + (size & 1);
    }
    // Also catches a file without a format chunk, and must come before the division below.
    if (channels == 0 || rate == 0 || bytesPerSecond == 0) return Fail(why, "no usable sound format");
    if (channels > uint32_t(kMaxSoundChannels)) return Fail(why, std::to_string(channels) + " channels");
    if (rate > uint32_t(kMaxSoundRate)) return Fail(why, "a rate of " + std::to_string(rate) + " Hz");
    if (!haveData) return Fail(why, "no sound data");
    const double seconds = double(dataBytes) / double(bytesPerSecond);
    if (seconds > kMaxSoundSeconds) return Fail(why, "longer than " + std::to_string(int(kMaxSoundSeconds)) + " s");
    return true;
}

}  // namespace

bool CheckSoundBytes(std::string_view bytes, std::string* why) {
    if (bytes.size() > kMaxSoundFileBytes) return Fail(why, "the file is too large");
    return CheckWave(bytes.size(), [bytes](uint64_t at, size_t n) {
        return at >= bytes.size() ? std::string() : std::string(bytes.substr(size_t(at), n));
    }, why);
}

bool CheckSoundFile(const std::filesystem::path& file, std::string* why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return Fail(why, "not found");
    const uint64_t size = std::filesystem::file_size(file, ec);
    if (ec) return Fail(why, "cannot be read");
    if (size > kMaxSoundFileBytes) return Fail(why, "larger than " + std::to_string(kMaxSoundFileBytes) + " bytes");
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(why, "cannot be read");
    // Only the chunk headers: the music's megabytes were read whole in the frame that starts it.
    return CheckWave(size, [&in](uint64_t at, size_t n) {
        std::string out(n, '\0');
        // A short read leaves failbit set, and with it seekg and read would do nothing.
        in.clear();
        in.seekg(std::streamoff(at));
        in.read(out.data(), std::streamsize(n));
        // Cut to what was really read, because CheckWave recognises a truncated file by the length
        // it gets back.
        out.resize(size_t(std::max<std::streamsize>(in.gcount(), 0)));
        return out;
    }, why);
}

}  // namespace engine
