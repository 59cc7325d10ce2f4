/*
 * Locates the content folder from the running program's own path, read through /proc/self/exe, and
 * falls back to the folder compiled in when no catalogue lies there.
 */
#include "app/content_location.h"

#include <system_error>

namespace app {

std::filesystem::path InstalledContentDir(const std::filesystem::path& executable) {
    const std::filesystem::path dir = executable.parent_path() / MARBLES_INSTALLED_CONTENT_FROM_BIN;
    // With the error_code overload a missing or unreadable folder gives false instead of throwing.
    std::error_code ec;
    // A folder without the catalogue is not content (an unrelated share/marbles).
    if (std::filesystem::is_regular_file(dir / "Data" / "Catergory.json", ec)) return dir.lexically_normal();
    return {};
}

std::string DefaultContentDir() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path installed = InstalledContentDir(self);
        if (!installed.empty()) return installed.string();
    }
    return MARBLES_DEFAULT_CONTENT_DIR;
}

}  // namespace app
