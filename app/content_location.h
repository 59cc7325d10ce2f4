#pragma once
#include <filesystem>
#include <string>

namespace app {

// The content folder to use without --content: the installed one beside the program
// (`<prefix>/bin/marbles` reads `<prefix>/share/marbles`), else the source tree's, so both an
// installed copy (wherever its root was unpacked) and a build-folder program find theirs.
std::string DefaultContentDir();

// The installed content folder for a program at `executable`, if it holds content.
std::filesystem::path InstalledContentDir(const std::filesystem::path& executable);

}  // namespace app
