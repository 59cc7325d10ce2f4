/*
 * Holds the settings in a map that answers every read, and writes to SQLite in Save alone. dirty_
 * lists the keys that differ from the file: one with a value in the map is to be written, one
 * without is to be deleted. clearAll_ says the file's rows must go before those keys are applied.
 * Open merges the file's rows beneath the unsaved changes, so it can come after the first sets.
 */
#include "engine/store/pref_store.h"

#include <sqlite3.h>

#include "engine/log/log.h"

namespace engine {

using store::Statement;
using store::StoredType;

namespace {
constexpr int32_t kPrefStoreAppId = 0x4D505246;  // "MPRF"
constexpr const char* kLabel = "preference store";
}  // namespace

PrefStore::PrefStore(World& world) : Subsystem(world), kv_(kLabel, kPrefStoreAppId) {}

PrefStore::~PrefStore() = default;

// A failed open leaves the map and the unsaved marks untouched. A successful one replaces the map,
// so values not marked dirty come from the file or disappear.
bool PrefStore::Open(const std::filesystem::path& file) {
    bool onDisk = kv_.OpenFile(file);
    if (!onDisk) {
        Log().error("{}: '{}' cannot be used; keeping preferences in memory only", kLabel, file.string());
        return false;
    }
    // Unsaved changes made before opening win over what the file holds.
    std::map<std::string, Value> pending;
    for (const std::string& key : dirty_) {
        if (auto it = values_.find(key); it != values_.end()) pending.emplace(key, it->second);
    }
    std::set<std::string> deleted;
    for (const std::string& key : dirty_) {
        if (!pending.count(key)) deleted.insert(key);
    }
    std::map<std::string, Value> loaded;
    // After a DeleteAll the old rows are not wanted, so they are not read; the next Save removes
    // them.
    if (!clearAll_) {
        Statement all(kv_.db(), "SELECT key, type, value FROM kv");
        while (all.Step() == SQLITE_ROW) {
            sqlite3_stmt* s = all.get();
            std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            int type = sqlite3_column_int(s, 1);
            int col = sqlite3_column_type(s, 2);
            // The type tag and SQLite's own column type must agree. A row where they differ is
            // left out of the map but stays in the file.
            if (type == int(StoredType::Int) && col == SQLITE_INTEGER) {
                loaded[key] = int(sqlite3_column_int64(s, 2));
            } else if (type == int(StoredType::String) && col == SQLITE_TEXT) {
                loaded[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)),
                                          size_t(sqlite3_column_bytes(s, 2)));
            } else {
                Log().warn("{}: ignoring '{}' with an unexpected value", kLabel, key);
            }
        }
    }
    for (const std::string& key : deleted) loaded.erase(key);
    for (auto& [key, value] : pending) loaded[key] = std::move(value);
    // dirty_ and clearAll_ stay set, because the merged changes have not reached the file yet.
    values_ = std::move(loaded);
    return true;
}

// A missing key gives the default silently; the log line is for a key of the other type.
int PrefStore::GetInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    Log().warn("{}: '{}' holds a string, read as an int; using the default", kLabel, key);
    return def;
}

std::string PrefStore::GetString(const std::string& key, std::string def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    Log().warn("{}: '{}' holds an int, read as a string; using the default", kLabel, key);
    return def;
}

void PrefStore::Touch(const std::string& key) { dirty_.insert(key); }

void PrefStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
    Touch(key);
}

void PrefStore::SetString(const std::string& key, std::string value) {
    values_[key] = std::move(value);
    Touch(key);
}

bool PrefStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void PrefStore::DeleteKey(const std::string& key) {
    // Deleting a key the map lacks marks nothing, so it causes no write.
    if (values_.erase(key)) Touch(key);
}

void PrefStore::DeleteAll() {
    values_.clear();
    // The individual marks are covered by clearAll_. Sets made afterwards mark their keys again,
    // so DeleteAll followed by SetInt("a", 3) saves as an emptied table plus one row.
    dirty_.clear();
    clearAll_ = true;
}

bool PrefStore::Save() {
    // With no file open this counts as success, and the changes stay marked for a later Open.
    if (!HasUnsavedChanges() || !kv_.isFile()) return true;
    sqlite3* db = kv_.db();
    Statement upsert(db,
                     "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
                     "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    Statement remove(db, "DELETE FROM kv WHERE key = ?1");
    // IMMEDIATE takes the write lock at the start, so a competing writer shows up here and not
    // halfway through the rows.
    bool ok = upsert && remove && kv_.Exec("BEGIN IMMEDIATE");
    if (ok && clearAll_) ok = kv_.Exec("DELETE FROM kv");
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        auto v = values_.find(*it);
        int rc;
        if (v == values_.end()) {
            remove.BindText(1, *it);
            rc = remove.Step();
            remove.Reset();
        } else {
            upsert.BindText(1, *it);
            if (const int* i = std::get_if<int>(&v->second)) {
                upsert.BindInt(2, int(StoredType::Int));
                upsert.BindInt(3, *i);
            } else {
                upsert.BindInt(2, int(StoredType::String));
                upsert.BindText(3, std::get<std::string>(v->second));
            }
            rc = upsert.Step();
            upsert.Reset();
        }
        // The first failing row ends the loop, and the rollback below drops the rows before it.
        ok = rc == SQLITE_DONE;
    }
    if (ok) ok = kv_.Exec("COMMIT");
    if (!ok) {
        Log().error("{}: cannot write preferences: {}", kLabel, kv_.LastError());
        // Some errors make SQLite roll back by itself, so ROLLBACK runs only while a transaction
        // is open. It comes after the log line, since it would replace the error text.
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    // Cleared after the commit, so a failed Save leaves every change for the next try.
    dirty_.clear();
    clearAll_ = false;
    return true;
}

std::optional<std::variant<int, std::string>> PrefStore::Get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> PrefStore::Keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (auto& [key, value] : values_) out.push_back(key);
    return out;
}

}  // namespace engine
