#pragma once
#include <cstdint>
#include <optional>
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

// The command line of a generator that writes one output folder and fingerprints its own
// sources: `--out DIR [--tool-sources DIR]... [--force]`.
struct GeneratorArgs {
    std::string out;
    std::vector<std::string> toolSources;
    bool force = false;
};
// Prints the usage (or what is missing) to stderr and returns nullopt on a bad command line.
std::optional<GeneratorArgs> ParseGeneratorArgs(int argc, char** argv, const char* toolName);

}  // namespace pipeline
