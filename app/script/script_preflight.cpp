/*
 * Checks the output files of dump and screenshot commands against the file system, and the need
 * for a window, without creating anything.
 */
#include "app/script/script_preflight.h"

#include <filesystem>

namespace app::script {

namespace {

void CheckFolder(const Command& c, const std::string& file, std::vector<ParseError>& errors) {
    std::filesystem::path parent = std::filesystem::path(file).parent_path();
    std::error_code ec;
    // An empty parent means the working directory, so a bare file name passes. With the error_code
    // overload, a path that cannot be examined counts as not a folder instead of throwing.
    if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
        errors.push_back({c.line, "folder " + parent.string() + " does not exist"});
    }
    if (std::filesystem::is_directory(file, ec)) {
        errors.push_back({c.line, file + " is a folder"});
    }
}

}  // namespace

std::vector<ParseError> CheckBeforeRun(const Script& script, bool windowed) {
    std::vector<ParseError> errors;
    // Goes through the whole script, so all findings are reported together in script order.
    for (const Command& c : script) {
        if (auto* dump = std::get_if<Dump>(&c.action)) CheckFolder(c, dump->file, errors);
        if (auto* shot = std::get_if<Screenshot>(&c.action)) {
            if (!windowed) {
                errors.push_back({c.line, "screenshot needs a window; run without --headless"});
            } else {
                CheckFolder(c, shot->file, errors);
            }
        }
    }
    return errors;
}

}  // namespace app::script
