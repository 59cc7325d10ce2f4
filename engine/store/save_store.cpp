/*
 * Keeps typed values as rows of one kv table, in memory until Open succeeds and in the file from
 * then on. Reads and writes share statements prepared once per connection, so each change of
 * connection drops them and prepares them again, and each use ends with a Reset. A write outside a
 * batch is its own transaction; inside one, the outermost End commits everything or rolls it all
 * back. lastWrite_ keeps the outcome of the latest save or commit in terms a player can be told.
 */
#include "engine/store/save_store.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include <sqlite3.h>

#include "engine/log/log.h"
#include "engine/time/frame_stats.h"

namespace engine {

namespace fs = std::filesystem;
using store::Statement;
using store::StoredType;
using store::StoredTypeName;

namespace {

constexpr int32_t kSaveStoreAppId = 0x4D534156;  // "MSAV"
constexpr const char* kLabel = "save store";

// Documents are padded with trailing spaces (still valid JSON) to a power-of-two size.
// An update of the same size lets SQLite rewrite only the pages whose bytes changed, so
// a small change to a large record costs a few pages instead of the whole record.
size_t PaddedSize(size_t n) {
    // A 700-byte document takes 1024 bytes and still does when it grows to 900.
    size_t cap = 512;
    while (cap < n) cap *= 2;
    return cap;
}

// A row copied out of SQLite, so that it outlives the connection it came from. colType tells which
// of i, d and text holds the value.
struct RawRow {
    std::string key;
    int type = 0;
    int colType = SQLITE_NULL;
    int64_t i = 0;
    double d = 0;
    std::string text;
};

// Why a store file could not be made or opened in `folder`, as the player is told it.
SaveStore::WriteProblem WhyFolderTakesNoStore(const fs::path& folder) {
    struct statvfs fsInfo {};
    // Permission is tested before space, so a read-only folder on a full disk is reported as
    // read-only.
    if (::access(folder.c_str(), W_OK) != 0 && (errno == EROFS || errno == EACCES)) return SaveStore::WriteProblem::ReadOnly;
    if (::statvfs(folder.c_str(), &fsInfo) == 0 && fsInfo.f_bavail == 0) return SaveStore::WriteProblem::DiskFull;
    return SaveStore::WriteProblem::Other;
}

}  // namespace

const char* SaveStore::Describe(WriteProblem problem) {
    switch (problem) {
        case WriteProblem::None: return "";
        case WriteProblem::DiskFull: return "the disk is full";
        case WriteProblem::ReadOnly: return "the save folder is read-only";
        case WriteProblem::Other: return "the save file cannot be written";
    }
    return "";
}

void SaveStore::NoteWrite(bool ok) {
    if (ok) {
        lastWrite_ = WriteProblem::None;
        return;
    }
    sqlite3* db = kv_.db();
    // Reads the connection's latest error, so it must run before another statement on that
    // connection replaces it.
    lastWrite_ = ClassifyWriteError(db ? sqlite3_extended_errcode(db) : SQLITE_ERROR, db ? sqlite3_system_errno(db) : 0);
}

SaveStore::WriteProblem SaveStore::ClassifyWriteError(int sqliteExtended, int sysErrno) {
    // The low byte of an extended code is the primary one: 1032 (SQLITE_READONLY_DBMOVED) gives 8,
    // SQLITE_READONLY. The system errno covers cases where SQLite reports a plain I/O error, such
    // as 778 (SQLITE_IOERR_WRITE) with ENOSPC.
    const int rc = sqliteExtended & 0xff;
    if (rc == SQLITE_FULL || sysErrno == ENOSPC || sysErrno == EDQUOT) return WriteProblem::DiskFull;
    if (rc == SQLITE_READONLY || sysErrno == EROFS || sysErrno == EACCES) return WriteProblem::ReadOnly;
    return WriteProblem::Other;
}

bool SaveStore::SetMaxFileSize(int64_t bytes) {
    if (!kv_.isFile()) return false;
    // The cap is counted in 4096-byte pages and rounded down, but is at least one page: 10000
    // bytes give 2 pages. SQLite does not lower it below the size the file already has.
    const int64_t pages = std::max<int64_t>(1, bytes / 4096);
    if (!kv_.Exec(("PRAGMA max_page_count=" + std::to_string(pages)).c_str())) return false;
    maxFileSize_ = bytes;
    return true;
}

SaveStore::SaveStore(World& world) : Subsystem(world), kv_(kLabel, kSaveStoreAppId) {
    // Starting in memory lets values be saved and loaded before Open.
    if (kv_.OpenMemory()) Prepare();
}

SaveStore::~SaveStore() = default;

// Statements belong to the connection they were prepared on and must be finalized before it can
// close, so this runs before kv_ switches databases.
void SaveStore::DropStatements() {
    for (Statement* s : {&select_, &exists_, &keys_, &upsert_, &remove_, &begin_, &commit_, &rollback_}) *s = Statement();
}

// Must follow each change of connection. False when a statement does not compile, for example
// because the kv table is missing.
bool SaveStore::Prepare() {
    sqlite3* db = kv_.db();
    select_ = Statement(db, "SELECT type, value FROM kv WHERE key = ?1");
    exists_ = Statement(db, "SELECT 1 FROM kv WHERE key = ?1");
    keys_ = Statement(db, "SELECT key FROM kv ORDER BY key");
    upsert_ = Statement(db,
                        "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
                        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    remove_ = Statement(db, "DELETE FROM kv WHERE key = ?1");
    begin_ = Statement(db, "BEGIN IMMEDIATE");
    commit_ = Statement(db, "COMMIT");
    rollback_ = Statement(db, "ROLLBACK");
    return select_ && exists_ && keys_ && upsert_ && remove_ && begin_ && commit_ && rollback_;
}

bool SaveStore::Open(const std::filesystem::path& file) {
    // An open batch is a transaction on the current connection, which opening a file would
    // replace.
    if (batchDepth_ > 0) {
        Log().error("{}: cannot open '{}' inside a batch", kLabel, file.string());
        return false;
    }
    // Values written before the store was opened are newer than the file's.
    std::vector<RawRow> carried;
    // Only a store in memory has values to carry; one that is already on a file leaves them there.
    // The block's end finalizes the statement before the connection changes.
    if (!kv_.isFile() && kv_.db()) {
        Statement all(kv_.db(), "SELECT key, type, value FROM kv");
        while (all.Step() == SQLITE_ROW) {
            sqlite3_stmt* s = all.get();
            RawRow r;
            r.key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            r.type = sqlite3_column_int(s, 1);
            // Taken before the value is read as a number, because SQLite leaves the column type
            // undefined after a conversion.
            r.colType = sqlite3_column_type(s, 2);
            r.i = sqlite3_column_int64(s, 2);
            r.d = sqlite3_column_double(s, 2);
            if (r.colType == SQLITE_TEXT || r.colType == SQLITE_BLOB) {
                r.text.assign(reinterpret_cast<const char*>(sqlite3_column_blob(s, 2)), size_t(sqlite3_column_bytes(s, 2)));
            }
            carried.push_back(std::move(r));
        }
    }
    DropStatements();

    bool onDisk = kv_.OpenFile(file) && Prepare();
    openProblem_ = lastWrite_ = reported_ = WriteProblem::None;
    if (!onDisk) {
        Log().error("{}: '{}' cannot be used; keeping values in memory only", kLabel, file.string());
        // A bare file name has no parent path, so the current folder is examined.
        openProblem_ = WhyFolderTakesNoStore(file.parent_path().empty() ? fs::path(".") : file.parent_path());
        // The carried values then go into this new memory database, so a failed Open does not lose
        // them.
        if (!kv_.OpenMemory() || !Prepare()) return false;
    }
    if (!carried.empty()) {
        // Saves before Open are a start-up ordering mistake; say so, keep the newer values.
        Log().warn("{}: {} value(s) saved before opening '{}' carried into it", kLabel, carried.size(),
                   file.string());
        // One transaction for all carried rows; it commits when the block ends, before Open
        // returns. A single failed row sets batchFailed_ and keeps all of them out.
        Batch batch(*this);
        for (const RawRow& r : carried) {
            upsert_.BindText(1, r.key);
            upsert_.BindInt(2, r.type);
            if (r.colType == SQLITE_INTEGER) upsert_.BindInt(3, r.i);
            else if (r.colType == SQLITE_FLOAT) upsert_.BindDouble(3, r.d);
            else upsert_.BindText(3, r.text);
            if (upsert_.Step() != SQLITE_DONE) batchFailed_ = true;
            upsert_.Reset();
        }
    }
    return onDisk;
}

// Values held in memory are not carried over, unlike in Open. On failure the store goes on with an
// empty memory database.
bool SaveStore::OpenReadOnly(const std::filesystem::path& file, std::string* why) {
    DropStatements();
    if (kv_.OpenReadOnly(file, why) && Prepare()) return true;
    if (kv_.OpenMemory()) Prepare();
    return false;
}

void SaveStore::Close() {
    // A store in memory is left alone, so its values survive a Close. Closing a file leaves an
    // empty store in memory.
    if (!kv_.isFile()) return;
    DropStatements();
    if (kv_.OpenMemory()) Prepare();
}

bool SaveStore::Exists(const std::string& key) const {
    exists_.BindText(1, key);
    bool found = exists_.Step() == SQLITE_ROW;
    // A statement left on a row would keep its read transaction open.
    exists_.Reset();
    return found;
}

// Looks the row up twice: first for its type tag, then through LoadValue with that same type, so
// the type check there passes.
std::optional<SaveStore::Value> SaveStore::LoadAny(const std::string& key) const {
    select_.BindText(1, key);
    if (select_.Step() != SQLITE_ROW) {
        select_.Reset();
        return std::nullopt;
    }
    int type = sqlite3_column_int(select_.get(), 0);
    select_.Reset();
    // The cast is valid for tags from Bool to Document; a tag outside that range reads as no
    // value.
    if (type < int(StoredType::Bool) || type > int(StoredType::Document)) return std::nullopt;
    return LoadValue(key, StoredType(type));
}

// Gives no value for a missing key, a different type or a damaged value. A missing key is silent
// and the others are logged. The row is not changed, so the stored value stays until something
// overwrites it.
std::optional<SaveStore::Value> SaveStore::LoadValue(const std::string& key, StoredType want) const {
    select_.BindText(1, key);
    int rc = select_.Step();
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) Log().error("{}: cannot read '{}': {}", kLabel, key, kv_.LastError());
        select_.Reset();
        return std::nullopt;
    }
    sqlite3_stmt* s = select_.get();
    int type = sqlite3_column_int(s, 0);
    int col = sqlite3_column_type(s, 1);
    std::optional<Value> out;
    // Tells whether the column's SQLite type fits the tag; a mismatch means the row itself is
    // damaged, not that the caller asked for the wrong type.
    bool shapeOk = true;
    if (type != int(want)) {
        Log().warn("{}: '{}' holds a {}, read as a {}; using the default", kLabel, key, StoredTypeName(type),
                   StoredTypeName(int(want)));
        select_.Reset();
        return std::nullopt;
    }
    switch (want) {
        case StoredType::Bool:
            shapeOk = col == SQLITE_INTEGER;
            if (shapeOk) out = Value(std::in_place_type<bool>, sqlite3_column_int64(s, 1) != 0);
            break;
        case StoredType::Int: {
            int64_t v = sqlite3_column_int64(s, 1);
            // SQLite integers have 64 bits. A stored 3000000000 counts as damaged instead of
            // wrapping to a negative int.
            shapeOk = col == SQLITE_INTEGER && v >= std::numeric_limits<int>::min() &&
                      v <= std::numeric_limits<int>::max();
            if (shapeOk) out = Value(std::in_place_type<int>, int(v));
            break;
        }
        case StoredType::Float:
            // An integer column is accepted too and converted.
            shapeOk = col == SQLITE_FLOAT || col == SQLITE_INTEGER;
            if (shapeOk) out = Value(std::in_place_type<float>, float(sqlite3_column_double(s, 1)));
            break;
        case StoredType::String:
            shapeOk = col == SQLITE_TEXT;
            if (shapeOk) {
                out = Value(std::in_place_type<std::string>, reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                            size_t(sqlite3_column_bytes(s, 1)));
            }
            break;
        case StoredType::Document: {
            shapeOk = col == SQLITE_TEXT;
            if (!shapeOk) break;
            // A view into SQLite's own memory, valid until the statement is reset, so parsing
            // comes before the Reset.
            std::string_view text(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                                  size_t(sqlite3_column_bytes(s, 1)));
            while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
            // Keeps the first parse's reason for the log; the second attempt reports into a
            // separate string.
            std::string why;
            auto doc = ParseDocument(text, &why);
            if (!doc) {
                // Damage in the padding after the document leaves the document itself intact.
                std::string ignored;
                doc = ParseDocument(text, &ignored, /*ignoreTrailing=*/true);
                if (doc) Log().warn("{}: '{}' has damaged padding after its document; ignored", kLabel, key);
            }
            if (!doc) {
                Log().error("{}: '{}' holds a damaged document ({}); using the default", kLabel, key, why);
                select_.Reset();
                return std::nullopt;
            }
            out = Value(std::in_place_type<Document>, std::move(*doc));
            break;
        }
    }
    select_.Reset();
    if (!shapeOk) {
        Log().error("{}: '{}' holds a damaged {} value; using the default", kLabel, key, StoredTypeName(int(want)));
        return std::nullopt;
    }
    return out;
}

// `value` must point to the C++ type that `type` stands for, since it is cast without a check.
// Inside a batch, true means the row was accepted, and the commit can still fail.
bool SaveStore::SaveValue(const std::string& key, StoredType type, const void* value) {
    FrameStats::Span span(world(), "store write");
    upsert_.BindText(1, key);
    upsert_.BindInt(2, int(type));
    switch (type) {
        case StoredType::Bool: upsert_.BindInt(3, *static_cast<const bool*>(value) ? 1 : 0); break;
        case StoredType::Int: upsert_.BindInt(3, *static_cast<const int*>(value)); break;
        case StoredType::Float: upsert_.BindDouble(3, *static_cast<const float*>(value)); break;
        case StoredType::String: upsert_.BindText(3, *static_cast<const std::string*>(value)); break;
        case StoredType::Document: {
            scratch_ = DumpDocument(*static_cast<const Document*>(value));
            // 600 bytes of JSON become 1024; LoadValue strips the spaces again.
            scratch_.resize(PaddedSize(scratch_.size()), ' ');
            upsert_.BindText(3, scratch_);
            break;
        }
    }
    int rc = upsert_.Step();
    upsert_.Reset();
    // Inside a batch the commit says whether it reached the disk.
    if (batchDepth_ == 0 || rc != SQLITE_DONE) NoteWrite(rc == SQLITE_DONE);
    if (rc != SQLITE_DONE) {
        Log().error("{}: cannot save '{}': {}", kLabel, key, kv_.LastError());
        // Dooms the whole batch even if the caller ignores the false returned here.
        if (batchDepth_ > 0) batchFailed_ = true;
        return false;
    }
    return true;
}

// Saves without waiting for the disk to sync. With a write-ahead log, a commit under NORMAL does
// not sync the log, so a power cut may lose the value but leaves the database consistent.
bool SaveStore::SaveValueSoon(const std::string& key, StoredType type, const void* value) {
    // Inside a batch its commit decides. In memory there is no disk; a connection that cannot
    // switch keeps waiting (logged).
    const bool switched = batchDepth_ == 0 && kv_.isFile() && kv_.Exec("PRAGMA synchronous=NORMAL");
    const bool ok = SaveValue(key, type, value);
    // Switched back whether or not the save worked, so that later saves wait for the disk again.
    if (switched) kv_.Exec("PRAGMA synchronous=FULL");
    return ok;
}

void SaveStore::Delete(const std::string& key) {
    remove_.BindText(1, key);
    int rc = remove_.Step();
    remove_.Reset();
    // A missing key also ends in SQLITE_DONE, so deleting it is no error.
    if (rc != SQLITE_DONE) {
        Log().error("{}: cannot delete '{}': {}", kLabel, key, kv_.LastError());
        if (batchDepth_ > 0) batchFailed_ = true;
    }
}

// Copies the type and value inside SQLite without parsing, so even a damaged document is copied as
// it is.
bool SaveStore::Copy(const std::string& from, const std::string& to) {
    // Nothing to write, but the result still tells whether the key exists.
    if (from == to) return Exists(from);
    Statement copy(kv_.db(),
                   "INSERT INTO kv(key, type, value) SELECT ?2, type, value FROM kv WHERE key = ?1 "
                   "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    if (!copy) return false;
    copy.BindText(1, from);
    copy.BindText(2, to);
    int rc = copy.Step();
    if (rc != SQLITE_DONE) {
        Log().error("{}: cannot copy '{}' to '{}': {}", kLabel, from, to, kv_.LastError());
        if (batchDepth_ > 0) batchFailed_ = true;
        return false;
    }
    // No changed row means `from` does not exist, in which case `to` keeps what it held.
    return sqlite3_changes(kv_.db()) > 0;
}

// The raw text whatever its type tag, with a document's padding included and no parsing, so a
// document LoadValue rejects can still be read. Numbers give no value.
std::optional<std::string> SaveStore::LoadStoredText(const std::string& key) const {
    select_.BindText(1, key);
    std::optional<std::string> out;
    if (select_.Step() == SQLITE_ROW) {
        sqlite3_stmt* s = select_.get();
        int col = sqlite3_column_type(s, 1);
        if (col == SQLITE_TEXT || col == SQLITE_BLOB) {
            out.emplace(static_cast<const char*>(sqlite3_column_blob(s, 1)), size_t(sqlite3_column_bytes(s, 1)));
        }
    }
    select_.Reset();
    return out;
}

std::vector<std::string> SaveStore::Keys() const {
    std::vector<std::string> out;
    while (keys_.Step() == SQLITE_ROW) out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(keys_.get(), 0)));
    keys_.Reset();
    return out;
}

// Nested calls only count up, so the outermost one decides whether the commit waits for the disk.
// The depth rises even when false is returned, so each Begin needs its End.
bool SaveStore::Begin(bool waitForDisk) {
    if (batchDepth_++ > 0) return true;
    batchFailed_ = false;
    // SQLite takes the switch only outside a transaction; End switches back.
    batchWaits_ = !(!waitForDisk && kv_.isFile() && kv_.Exec("PRAGMA synchronous=NORMAL"));
    // IMMEDIATE takes the write lock now, so a competing writer is noticed before the first write
    // of the batch.
    int rc = begin_.Step();
    begin_.Reset();
    if (rc != SQLITE_DONE) {
        Log().error("{}: cannot start a batch: {}", kLabel, kv_.LastError());
        batchFailed_ = true;
        return false;
    }
    return true;
}

void SaveStore::End() {
    if (--batchDepth_ > 0) return;
    FinishBatch();
    if (!batchWaits_) kv_.Exec("PRAGMA synchronous=FULL");  // logged when it fails
    batchWaits_ = true;
}

void SaveStore::FinishBatch() {
    // Also true when SQLite has already rolled the transaction back by itself after a severe
    // error.
    if (sqlite3_get_autocommit(kv_.db())) return;  // BEGIN failed; nothing to finish
    if (!batchFailed_) {
        FrameStats::Span span(world(), "store write");
        int rc = commit_.Step();
        commit_.Reset();
        // Notes the outcome for the whole batch, before the rollback below can replace the error
        // code.
        NoteWrite(rc == SQLITE_DONE);
        if (rc == SQLITE_DONE) return;
        Log().error("{}: cannot commit a batch: {}", kLabel, kv_.LastError());
    } else {
        Log().error("{}: a write in the batch failed; none of the batch is kept", kLabel);
    }
    // A failed COMMIT can leave the transaction open; without this the next BEGIN would fail.
    rollback_.Step();
    rollback_.Reset();
}

// Ties Begin and End to a scope, so the depth stays balanced on an early return or an exception.
// The result of Begin is not needed here: batchFailed_ already records its failure.
SaveStore::Batch::Batch(SaveStore& store, bool waitForDisk) : store_(&store) { store_->Begin(waitForDisk); }
SaveStore::Batch::~Batch() { store_->End(); }

}  // namespace engine
