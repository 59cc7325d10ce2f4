/*
 * Renames an unusable SQLite file and its journals to a timestamped name, so the bytes survive and
 * the old name becomes free. The target name is settled first, then the main file moves, then the
 * journals, and last the index is deleted and the folder synced. Only a main file that cannot be
 * moved yields nothing; a journal that stays behind sets the error text while the new path is
 * still returned.
 */
#include "engine/store/set_aside.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <system_error>

namespace engine::store {

namespace fs = std::filesystem;

namespace {

fs::path WithSuffix(const fs::path& p, const std::string& suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    // Looks at the link itself, so a dangling symlink still counts as a name in use.
    return fs::exists(fs::symlink_status(p, ec));
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

void SyncFolder(const fs::path& file) {
    fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::optional<fs::path> SetAsideDamaged(const fs::path& file, std::string* error) {
    const std::string stamp = ".corrupt-" + UtcStamp();
    fs::path target = WithSuffix(file, stamp);
    // A name is free only when neither the file nor any of its journals would land on
    // something already kept.
    auto taken = [](const fs::path& t) {
        return Exists(t) || Exists(WithSuffix(t, "-wal")) || Exists(WithSuffix(t, "-journal"));
    };
    // The stamp resolves to whole seconds, so a second move of the same file within one second
    // ends in "-2".
    for (int n = 2; taken(target); ++n) target = WithSuffix(file, stamp + "-" + std::to_string(n));
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        if (error) *error = "cannot move '" + file.string() + "' aside: " + ec.message();
        return std::nullopt;
    }
    for (const char* s : {"-wal", "-journal"}) {
        if (!Exists(WithSuffix(file, s))) continue;
        fs::rename(WithSuffix(file, s), WithSuffix(target, s), ec);
        if (ec && error) *error = "cannot move '" + WithSuffix(file, s).string() + "' aside: " + ec.message();
    }
    fs::remove(WithSuffix(file, "-shm"), ec);
    SyncFolder(file);
    return target;
}

}  // namespace engine::store
