#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// Reads a whole regular file of at most `maxBytes` into `out`. False with the reason
// ("not found", "larger than N bytes", ...) otherwise; the size is checked before reading.
bool ReadSmallFile(const std::filesystem::path& file, uint64_t maxBytes, std::string& out, std::string* why);

}  // namespace engine
