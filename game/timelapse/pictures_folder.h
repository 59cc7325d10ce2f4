#pragma once
#include <filesystem>
#include <string>

namespace game {

// Where shared pictures go: the desktop's pictures folder (as `xdg-user-dir PICTURES` names
// it, when that folder exists and is not the home folder itself), else the save folder.
std::filesystem::path PicturesFolder(const std::filesystem::path& saveDir);

// "marbles-<model>-<YYYYmmdd-HHMMSS>" with the given extension, for a model filmed now.
std::string TimelapseFileName(const std::string& model, long long unixSeconds,
                              const std::string& extension);

}  // namespace game
