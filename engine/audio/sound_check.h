#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Sounds beyond these are refused before decoding: no content needs them, and a small
// file can claim a length whose samples take gigabytes.
inline constexpr uint64_t kMaxSoundFileBytes = 64u << 20;
inline constexpr double kMaxSoundSeconds = 600;
inline constexpr int kMaxSoundChannels = 8;
inline constexpr int kMaxSoundRate = 192000;

// Checks a sound file's bytes. A RIFF/WAVE file must carry a sound format chunk within the
// limits and a data chunk no longer than kMaxSoundSeconds; other formats are judged by size
// alone. False with the reason.
bool CheckSoundBytes(std::string_view bytes, std::string* why);

// The same on a file of at most kMaxSoundFileBytes, reading only its chunk headers.
bool CheckSoundFile(const std::filesystem::path& file, std::string* why);

}  // namespace engine
