#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/store/sqlite_file.h"

namespace engine {

// Small int and string settings. Changes are seen at once but reach the file only on
// Save(): a process killed before Save loses them. Save is atomic (one transaction on
// an SQLite file, fully synced). An unusable file is moved aside as
// "<name>.corrupt-<timestamp>" with one log line, and a fresh one is started.
class PrefStore : public Subsystem {
public:
    explicit PrefStore(World& world);
    ~PrefStore() override;

    // Loads the file (created if missing); changes made before are kept as unsaved ones.
    // False when the file cannot be used: the store then lives in memory only.
    bool Open(const std::filesystem::path& file);
    bool isOpenOnDisk() const { return kv_.isFile(); }
    const std::optional<std::filesystem::path>& movedAside() const { return kv_.movedAside(); }

    // A key holding the other type reads as the default, with a log line.
    int GetInt(const std::string& key, int def = 0) const;
    void SetInt(const std::string& key, int value);
    std::string GetString(const std::string& key, std::string def = "") const;
    void SetString(const std::string& key, std::string value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes pending changes out. False (with a log line) if they could not be written;
    // they stay pending for the next Save.
    bool Save();
    bool HasUnsavedChanges() const { return clearAll_ || !dirty_.empty(); }

    std::vector<std::string> Keys() const;
    // The value whichever type it holds, for dumps and diagnostics that know no types.
    std::optional<std::variant<int, std::string>> Get(const std::string& key) const;

private:
    using Value = std::variant<int, std::string>;
    void Touch(const std::string& key);

    store::KvFile kv_;
    std::map<std::string, Value> values_;
    std::set<std::string> dirty_;  // set or deleted since the last Save
    bool clearAll_ = false;
};

}  // namespace engine
