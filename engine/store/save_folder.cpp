/*
 * Creates the save folder and holds an flock on a file inside it for as long as the descriptor
 * stays open. Acquire drops an earlier lock, makes the folder, locks without waiting and then
 * writes its process id, which a second process reads to name the holder.
 */
#include "engine/store/save_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/log/log.h"

namespace engine {

namespace fs = std::filesystem;

// Builds the path part by part: "/a/b" tries "/", "/a", then "/a/b", skipping those that exist.
// EEXIST is accepted because another process may have just made the folder; the last check catches
// a plain file at the name.
bool CreatePrivateFolder(const fs::path& folder, std::string* why) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    fs::path built;
    for (const auto& part : folder) {
        built /= part;
        if (fs::is_directory(built, ec)) continue;
        if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) {
            *why = "cannot create the save folder " + folder.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    if (!fs::is_directory(folder, ec)) {
        *why = "the save folder " + folder.string() + " is not a folder";
        return false;
    }
    return true;
}

SaveFolder::~SaveFolder() { Release(); }

void SaveFolder::Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool SaveFolder::Acquire(const fs::path& folder, std::string* why) {
    Release();
    if (!CreatePrivateFolder(folder, why)) return false;
    folder_ = folder;
    const fs::path file = folder / "lock";
    // Opened without O_TRUNC, so a process that then fails to get the lock does not wipe the
    // holder's id.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (errno == EROFS || errno == EACCES || errno == EPERM) {
            Log().warn("save folder: {} is read-only; playing without its lock", folder.string());
            // No descriptor is kept, so held() is false although Acquire succeeded.
            return true;
        }
        *why = "cannot use the save folder " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because pread and close may change errno.
        const int err = errno;
        char buf[32] = {};
        ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
        ::close(fd);
        std::string holder = n > 0 ? std::string(buf, size_t(n)) : std::string();
        while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
        if (err == EWOULDBLOCK) {
            *why = "the save folder " + folder.string() + " is in use by another copy of the game" +
                   (holder.empty() ? std::string() : " (process " + holder + ")") +
                   "; close it first, or use --save-dir for another folder";
        } else {
            *why = "cannot lock the save folder " + folder.string() + ": " + std::strerror(err);
        }
        return false;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != ssize_t(pid.size())) {
        // The id only serves the message, so the lock is kept without it.
        Log().warn("save folder: cannot note the process id in {}", file.string());
    }
    fd_ = fd;
    return true;
}

}  // namespace engine
