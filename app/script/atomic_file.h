#pragma once
#include <filesystem>
#include <string>

namespace app::script {

// Writes next to the target and renames over it, so a reader never sees half a file. False
// with a reason in `error`.
bool WriteFileAtomically(const std::filesystem::path& file, const std::string& text, std::string& error);

}  // namespace app::script
