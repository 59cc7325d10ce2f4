/*
 * Picks the folder for shared pictures by asking the desktop through a shell command, and builds
 * file names from a model name and a UTC time.
 */
#include "game/timelapse/pictures_folder.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace game {

std::filesystem::path PicturesFolder(const std::filesystem::path& saveDir) {
    std::string out;
    if (FILE* p = popen("xdg-user-dir PICTURES 2>/dev/null", "r")) {
        char buf[4096];
        while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    std::error_code ec;
    const char* home = std::getenv("HOME");
    // Compares the folders themselves rather than their spelling, so a link to the home folder
    // counts as home too. The error code keeps a missing path from throwing.
    const bool isHome =
        home && std::filesystem::equivalent(out.empty() ? "/nonexistent" : out, home, ec);
    if (!out.empty() && !isHome && std::filesystem::is_directory(out, ec)) return out;
    return saveDir;
}

std::string TimelapseFileName(const std::string& model, long long unixSeconds,
                              const std::string& extension) {
    std::time_t t = std::time_t(unixSeconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    return "marbles-" + model + "-" + stamp + extension;
}

}  // namespace game
