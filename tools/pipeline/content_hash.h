#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pipeline {

// A fingerprint of input files (names and bytes) in the given order, as 16 hex digits.
// Tools store it beside their outputs and skip the work when it has not changed, so a
// fresh checkout builds without regenerating (and rewriting) the committed content.
std::string HashFiles(const std::vector<std::string>& paths);
// Every regular file under the folders whose name ends in one of the extensions, sorted;
// files named directly are taken as they are.
std::vector<std::string> FilesUnder(const std::vector<std::string>& folders,
                                    const std::vector<std::string>& extensions);
std::string ReadText(const std::string& path, bool* ok = nullptr);

}  // namespace pipeline
