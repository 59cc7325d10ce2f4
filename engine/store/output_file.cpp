#include "engine/store/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

}  // namespace

bool WriteFileReplacing(const fs::path& file, std::string_view bytes, std::string* error) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        return Fail(error, file.string() + " exists and is not a regular file; it is left as it is");
    }
    // O_EXCL with O_CREAT never follows a link at the name, and never reuses a file another
    // writer made; a name already taken just moves on to the next.
    int fd = -1;
    fs::path temp;
    for (int n = 0; n < 100 && fd < 0; ++n) {
        temp = file;
        temp += ".part-" + std::to_string(::getpid()) + "-" + std::to_string(n);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) return Fail(error, "cannot write " + file.string() + ": " + std::strerror(errno));
    }
    if (fd < 0) return Fail(error, "cannot write " + file.string() + ": no free temporary name beside it");
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(temp.c_str());
        return Fail(error, "cannot write " + file.string() + ": " + std::strerror(writeErrno ? writeErrno : EIO));
    }
    // rename replaces whatever is at the name now, itself, without following it.
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return Fail(error, "cannot write " + file.string() + ": " + std::strerror(err));
    }
    return true;
}

}  // namespace engine
