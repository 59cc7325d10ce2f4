#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::store {

// A prepared statement that finalises itself. Reset after each use.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, std::string_view sql);
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& o) noexcept;
    Statement& operator=(Statement&& o) noexcept;
    ~Statement();

    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }
    // Binds text that must outlive the step (no copy).
    void BindText(int index, std::string_view text);
    void BindInt(int index, int64_t value);
    void BindDouble(int index, double value);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();
    void Reset();

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// The key-value file both stores keep: table kv(key, type, value) marked with an
// application id, so a foreign or damaged file is recognised. Opening a file that is not a
// database, is damaged, or belongs to something else moves it aside as
// "<name>.corrupt-<timestamp>" (with its journal), logs one line, and starts a fresh one.
class KvFile {
public:
    KvFile(std::string label, int32_t applicationId) : label_(std::move(label)), appId_(applicationId) {}
    KvFile(const KvFile&) = delete;
    KvFile& operator=(const KvFile&) = delete;
    ~KvFile();

    // A private in-memory database with the same table.
    bool OpenMemory();
    // False when no file could be used at all (the caller falls back to memory).
    bool OpenFile(const std::filesystem::path& file);
    // Reads the file without creating, moving or writing anything beside it (a log that is
    // not merged yet is read from a private copy). False when it is missing, not ours or
    // damaged, with the reason in `why` unless that is null. Writes through this connection fail.
    bool OpenReadOnly(const std::filesystem::path& file, std::string* why = nullptr);
    void Close();

    sqlite3* db() const { return db_; }
    bool isFile() const { return !file_.empty(); }
    const std::filesystem::path& file() const { return file_; }
    // Where the last unusable file went, if one was moved aside by OpenFile.
    const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }

    bool Exec(const char* sql);
    std::string LastError() const;

private:
    enum class Verdict { Ok, Damaged, Unreachable };
    // Empty when the open database is ours and sound, otherwise why not; `damaged` tells
    // whether the content itself is at fault.
    std::string Validate(bool* damaged);
    Verdict ErrorVerdict() const;
    bool Configure(bool durable);
    bool CreateFresh(const std::filesystem::path& file);
    std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file);
    void SetCheckpointOnClose(bool on);
    Verdict OpenExisting(const std::filesystem::path& file, std::string* why);
    // OpenReadOnly's work: empty when the file is open, otherwise why not.
    std::string ReadOnlyOpen(const std::filesystem::path& file);

    std::string label_;
    int32_t appId_;
    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    std::optional<std::filesystem::path> movedAside_;
    std::filesystem::path scratchDir_;  // the private copy OpenReadOnly reads, removed on Close
};

// Value types as stored in the type column.
enum class StoredType : int { Bool = 1, Int = 2, Float = 3, String = 4, Document = 5 };
const char* StoredTypeName(int type);

}  // namespace engine::store
