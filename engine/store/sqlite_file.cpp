/*
 * Wraps SQLite for one key/value table: prepared statements that finalize themselves, and a
 * connection to memory, to a writable file or to a read-only view. OpenFile creates a missing
 * store and passes it to OpenExisting, which validates before it changes anything. A Damaged
 * verdict moves the file aside and leads to one fresh attempt, while Unreachable leaves it in
 * place. Read-only opening shares the validation but works on the file itself or on a private
 * copy. OpenMemory, OpenReadOnly and OpenFile first close what was open before.
 */
#include "engine/store/sqlite_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include <sqlite3.h>

#include "engine/log/log.h"
#include "engine/store/set_aside.h"

namespace engine::store {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- Statement

Statement::Statement(sqlite3* db, std::string_view sql) {
    // The length is passed along, so `sql` needs no terminator. After a failure the statement
    // stays null: Step then returns SQLITE_MISUSE and Reset does nothing.
    if (sqlite3_prepare_v3(db, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) !=
        SQLITE_OK) {
        Log().error("store: cannot prepare '{}': {}", sql, sqlite3_errmsg(db));
        stmt_ = nullptr;
    }
}
Statement::Statement(Statement&& o) noexcept : stmt_(o.stmt_) { o.stmt_ = nullptr; }
Statement& Statement::operator=(Statement&& o) noexcept {
    if (this != &o) {
        if (stmt_) sqlite3_finalize(stmt_);
        stmt_ = o.stmt_;
        o.stmt_ = nullptr;
    }
    return *this;
}
Statement::~Statement() {
    if (stmt_) sqlite3_finalize(stmt_);
}
void Statement::BindText(int index, std::string_view text) {
    // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so the text must stay alive
    // and unchanged until Reset or a new binding.
    sqlite3_bind_text(stmt_, index, text.data(), int(text.size()), SQLITE_STATIC);
}
void Statement::BindInt(int index, int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
void Statement::BindDouble(int index, double value) { sqlite3_bind_double(stmt_, index, value); }
int Statement::Step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_MISUSE; }
// Resetting ends the read a half-stepped query would otherwise hold open; clearing the bindings
// drops the pointers BindText left behind.
void Statement::Reset() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

const char* StoredTypeName(int type) {
    switch (StoredType(type)) {
        case StoredType::Bool: return "bool";
        case StoredType::Int: return "int";
        case StoredType::Float: return "float";
        case StoredType::String: return "string";
        case StoredType::Document: return "document";
    }
    return "unknown";
}

// ---------------------------------------------------------------- KvFile

namespace {

// CreateFresh writes this number and Validate demands exactly it. Changing it makes existing files
// count as damaged, so OpenFile would move them aside.
constexpr int kSchemaVersion = 1;
// Validate compares the column names in this order, so a change here needs the same change there.
constexpr const char* kCreateTable =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value BLOB)";

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

void SyncPath(const fs::path& p, bool directory) {
    int fd = ::open(p.c_str(), directory ? (O_RDONLY | O_DIRECTORY) : O_RDONLY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// One text result of a pragma or query; nullopt (with the message) on error.
std::optional<std::string> QueryText(sqlite3* db, const char* sql, std::string* error) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        if (error) *error = sqlite3_errmsg(db);
        return std::nullopt;
    }
    std::optional<std::string> out;
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(stmt, 0);
        out = t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    } else if (rc == SQLITE_DONE) {
        // No row is not an error: the empty text keeps it apart from nullopt, which stands for a
        // failed query.
        out = std::string();
    } else if (error) {
        *error = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    return out;
}

}  // namespace

KvFile::~KvFile() { Close(); }

void KvFile::Close() {
    // The v2 form tolerates statements not yet finalized: SQLite frees the connection once the
    // last of them is gone.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    file_.clear();
    if (!scratchDir_.empty()) {
        std::error_code ec;
        fs::remove_all(scratchDir_, ec);
        scratchDir_.clear();
    }
}

std::string KvFile::LastError() const { return db_ ? sqlite3_errmsg(db_) : "not open"; }

bool KvFile::Exec(const char* sql) {
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        Log().error("{}: '{}' failed: {}", label_, sql, msg ? msg : "?");
        sqlite3_free(msg);
        return false;
    }
    return true;
}

bool KvFile::OpenMemory() {
    Close();
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        Log().error("{}: cannot open a memory store", label_);
        // SQLite usually hands out a handle even when opening fails, so it still has to be closed.
        Close();
        return false;
    }
    return Exec(kCreateTable);
}

bool KvFile::Configure(bool durable) {
    std::string why;
    auto mode = QueryText(db_, "PRAGMA journal_mode=WAL", &why);
    if (!mode || *mode != "wal") return false;
    // FULL: a commit is on disk when Save returns; WAL keeps that to one sync per commit.
    if (durable && !Exec("PRAGMA synchronous=FULL")) return false;
    // Waits up to 250 ms for a lock held by another connection before a call gives SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 250);
    return true;
}

// Returns why the open database is not a usable store, or empty text when it is. `damaged` has a
// meaning only beside a reason: a wrong answer leaves it true, while a failed query sets it from
// the error code, so a locked file does not pass for a broken one.
std::string KvFile::Validate(bool* damaged) {
    std::string err;
    // A query that fails says why through the connection's error code.
    auto failed = [&](std::string message) {
        *damaged = ErrorVerdict() == Verdict::Damaged;
        return message.empty() ? std::string("cannot be read") : message;
    };
    *damaged = true;
    auto appId = QueryText(db_, "PRAGMA application_id", &err);
    if (!appId) return failed(err);
    if (*appId != std::to_string(appId_)) return "not a " + label_ + " file";
    auto version = QueryText(db_, "PRAGMA user_version", &err);
    if (!version) return failed(err);
    if (*version != std::to_string(kSchemaVersion)) return "schema version " + *version;

    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('kv') ORDER BY cid", -1, &stmt, nullptr) !=
        SQLITE_OK) {
        return failed(sqlite3_errmsg(db_));
    }
    std::string columns;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        columns += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        columns += ',';
    }
    sqlite3_finalize(stmt);
    // A missing table gives no rows and thus an empty list, which fails here too.
    if (columns != "key,type,value,") return "wrong schema";

    auto check = QueryText(db_, "PRAGMA quick_check", &err);
    if (!check) return failed(err);
    // QueryText reads one row, so the reason names just the first problem found.
    if (*check != "ok") return "damaged: " + *check;
    return {};
}

KvFile::Verdict KvFile::ErrorVerdict() const {
    // Only content that is positively not a store is moved aside; a file that is locked,
    // read-only or unreadable right now is left alone.
    int rc = db_ ? (sqlite3_extended_errcode(db_) & 0xff) : SQLITE_CANTOPEN;
    // The mask above reduces extended codes to their primary one: SQLITE_CORRUPT_INDEX, 779,
    // becomes 11, which is SQLITE_CORRUPT. SQLITE_BUSY ends up as Unreachable.
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == SQLITE_FORMAT ? Verdict::Damaged
                                                                                : Verdict::Unreachable;
}

KvFile::Verdict KvFile::OpenExisting(const fs::path& file, std::string* why) {
    // Without SQLITE_OPEN_CREATE, a file that vanished in the meantime is an error and not a new
    // empty database.
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        *why = db_ ? sqlite3_errmsg(db_) : "cannot open";
        // The verdict has to be taken before Close, which clears db_; ErrorVerdict would then
        // answer Unreachable whatever had happened.
        Verdict v = ErrorVerdict();
        Close();
        return v;
    }
    // Until the file is known to be sound, closing must not merge the write-ahead log into
    // it: a damaged file is kept aside exactly as it was found.
    SetCheckpointOnClose(false);
    // SQLite quietly falls back to read-only access when it may not write the file, so a
    // successful open does not prove that saving works.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        *why = "read-only";
        Close();
        return Verdict::Unreachable;
    }
    // Checked before anything is changed, so a file that is not ours is kept as it was.
    bool damaged = true;
    *why = Validate(&damaged);
    if (!why->empty()) {
        Verdict v = damaged ? Verdict::Damaged : Verdict::Unreachable;
        Close();
        return v;
    }
    if (!Configure(true)) {
        *why = sqlite3_errmsg(db_);
        // A refused journal mode sets no error, and SQLite's message then reads "not an error".
        if (why->empty() || *why == "not an error") *why = "cannot use write-ahead logging";
        Verdict v = ErrorVerdict();
        Close();
        return v;
    }
    SetCheckpointOnClose(true);
    file_ = file;
    return Verdict::Ok;
}

void KvFile::SetCheckpointOnClose(bool on) {
    // The SQLite option is worded as a ban, so the flag is inverted: `on` passes 0.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, on ? 0 : 1, nullptr);
}

bool KvFile::CreateFresh(const fs::path& file) {
    // Built beside the target and renamed into place, so a crash never leaves a
    // half-made store under the real name.
    fs::path tmp = WithSuffix(file, ".new");
    std::error_code ec;
    // Clears what an interrupted earlier attempt left; the empty suffix is the temporary file
    // itself.
    for (const char* s : {"", "-wal", "-shm", "-journal"}) fs::remove(WithSuffix(tmp, s), ec);
    // SQLite would take a leftover log for part of the new database. Callers must come here only
    // when no store is left under `file`.
    for (const char* s : {"-wal", "-shm"}) {
        if (Exists(WithSuffix(file, s))) {
            Log().warn("{}: removing '{}' left without its store", label_, WithSuffix(file, s).string());
            fs::remove(WithSuffix(file, s), ec);
        }
    }
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (ok) {
        // Identity, version and table are committed together. The synchronous setting and the
        // switch to WAL stand outside the transaction because SQLite does not allow changing them
        // within one.
        std::string sql = "PRAGMA synchronous=FULL; BEGIN; PRAGMA application_id=" + std::to_string(appId_) +
                          "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; " + kCreateTable +
                          "; COMMIT; PRAGMA journal_mode=WAL;";
        ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    if (!ok) Log().error("{}: cannot create '{}': {}", label_, tmp.string(), db ? sqlite3_errmsg(db) : "?");
    // Closing the only connection merges the log into the main file, which matters because the
    // rename below moves that one file alone.
    if (db) sqlite3_close_v2(db);
    if (!ok) {
        // A half-made store (a full disk) is of no use to anyone; leave nothing behind.
        for (const char* s : {"", "-wal", "-shm", "-journal"}) fs::remove(WithSuffix(tmp, s), ec);
        return false;
    }
    // The content is synced before the rename, so the real name does not come to point at data
    // still unwritten.
    SyncPath(tmp, false);
    fs::rename(tmp, file, ec);
    if (ec) {
        Log().error("{}: cannot create '{}': {}", label_, file.string(), ec.message());
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return false;
    }
    // The rename is an entry in the folder, so the folder is synced as well for the new name to
    // outlast a power cut.
    SyncPath(file.parent_path().empty() ? fs::path(".") : file.parent_path(), true);
    return true;
}

std::optional<fs::path> KvFile::MoveAside(const fs::path& file) {
    std::string why;
    auto target = SetAsideDamaged(file, &why);
    // The reason can be set even though a target came back, when only a journal failed to follow.
    if (!why.empty()) Log().error("{}: {}", label_, why);
    return target;
}

namespace {

// An SQLite URI for a file path: everything but plain characters percent-encoded.
std::string FileUri(const fs::path& file, const char* query) {
    std::string out = "file:";
    // A path "/a b?.db" becomes "file:/a%20b%3F.db"; a bare "?" would start the query part. The
    // unsigned type keeps bytes above 127 valid for isalnum.
    for (unsigned char c : fs::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
            out += char(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out + query;
}

}  // namespace

bool KvFile::OpenReadOnly(const fs::path& file, std::string* why) {
    std::string reason = ReadOnlyOpen(file);
    if (why) *why = reason;
    return reason.empty();
}

std::string KvFile::ReadOnlyOpen(const fs::path& file) {
    Close();
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return "no store file";
    fs::path open = file;
    // With immutable, SQLite takes no locks and makes no side files, but it also ignores a
    // write-ahead log, so this query serves only when there is no "-wal".
    const char* query = "?mode=ro&immutable=1";
    if (Exists(WithSuffix(file, "-wal"))) {
        // Reading a log that is not merged yet needs an index file beside it; build it next to
        // a private copy rather than in the save folder.
        std::string dir = (fs::temp_directory_path(ec) / "marbles-read-XXXXXX").string();
        if (!::mkdtemp(dir.data())) return "cannot make a private copy to read";
        // mkdtemp has put the real name into `dir`. Storing it at once lets Close remove the
        // folder on each failure below.
        scratchDir_ = dir;
        open = scratchDir_ / file.filename();
        fs::copy_file(file, open, ec);
        if (!ec) fs::copy_file(WithSuffix(file, "-wal"), WithSuffix(open, "-wal"), ec);
        if (ec) {
            Close();
            return "cannot make a private copy to read: " + ec.message();
        }
        query = "";
    }
    // The private copy is opened for writing because SQLite has to build the log's index next to
    // it.
    int flags = SQLITE_OPEN_URI | (scratchDir_.empty() ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    if (sqlite3_open_v2(FileUri(open, query).c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        std::string reason = db_ ? sqlite3_errmsg(db_) : "cannot open";
        Close();
        return reason;
    }
    bool damaged = false;
    std::string reason = Validate(&damaged);
    if (!reason.empty()) {
        Close();
        return reason;
    }
    // The private copy could be written; a look never writes.
    if (!Exec("PRAGMA query_only=1")) {
        Close();
        return "cannot be opened for reading only";
    }
    return {};
}

bool KvFile::OpenFile(const fs::path& file) {
    Close();
    movedAside_.reset();
    std::error_code ec;
    if (!file.parent_path().empty()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        Log().error("{}: cannot create folder '{}': {}", label_, file.parent_path().string(), ec.message());
        return false;
    }

    std::string why;
    // A dangling symlink counts as existing, then fails the regular-file test and is moved aside.
    if (!Exists(file)) {
        if (!CreateFresh(file)) return false;
    } else if (!fs::is_regular_file(file, ec)) {
        why = "not a regular file";
    } else if (fs::file_size(file, ec) == 0) {
        // SQLite would accept a file of zero bytes as an empty database, so it is caught
        // beforehand.
        why = "empty file";
    }
    if (why.empty()) {
        Verdict v = OpenExisting(file, &why);
        if (v == Verdict::Ok) return true;
        if (v == Verdict::Unreachable) {
            Log().error("{}: cannot use '{}' ({}); it is left as it is", label_, file.string(), why);
            return false;
        }
    }

    // Reached only with a reason in `why`, and with no connection open, since OpenExisting closes
    // its own on failure.
    movedAside_ = MoveAside(file);
    // Without a successful move there is no fresh store, because CreateFresh would rename it over
    // the file that was to be kept.
    if (!movedAside_) return false;
    Log().warn("{}: '{}' is unusable ({}); moved aside to '{}', starting a fresh store", label_, file.string(), why,
               movedAside_->string());
    if (!CreateFresh(file)) return false;
    std::string again;
    if (OpenExisting(file, &again) != Verdict::Ok) {
        Log().error("{}: fresh store '{}' cannot be opened: {}", label_, file.string(), again);
        return false;
    }
    return true;
}

}  // namespace engine::store
