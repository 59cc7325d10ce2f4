/*
 * Makes a uniquely named folder under the system's temporary directory and deletes it with its
 * contents when the object is destroyed.
 */
#include "engine/store/temp_dir_support.h"

#include <cstdlib>
#include <system_error>

namespace engine {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "marbles-test-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) path_ = made;
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace engine
