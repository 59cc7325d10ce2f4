#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes `bytes` to `file` whole or not at all, for files the player or a script names
// (dumps, screenshots). The bytes go to a fresh temporary name beside the target, created
// exclusively and never through a link, are synced, and the temporary is renamed over the
// target. A target that exists but is not a regular file (a link, a FIFO, a folder) is
// refused rather than replaced or written through. False with the reason on failure; no
// temporary is left behind.
bool WriteFileReplacing(const std::filesystem::path& file, std::string_view bytes, std::string* error);

}  // namespace engine
