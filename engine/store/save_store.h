#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/document.h"
#include "engine/core/subsystem.h"
#include "engine/store/sqlite_file.h"

namespace engine {

// Typed values under string keys, kept in an SQLite file (write-ahead log, full sync: a
// value is on disk when Save returns). Works in memory until Open. Types: bool, int,
// float, std::string and Document (kept as JSON text, key order preserved).
//
// Reading a key as another type than it was saved as gives the default (or nullopt) and a
// log line. A file that is not a usable store is moved aside as
// "<name>.corrupt-<timestamp>" with one log line, and a fresh store takes its place.
class SaveStore : public Subsystem {
public:
    // Why values are not reaching the disk, for the player and for the exit code.
    enum class WriteProblem { None, DiskFull, ReadOnly, Other };
    static const char* Describe(WriteProblem problem);

    using Value = std::variant<bool, int, float, std::string, Document>;
    template <class T>
    static constexpr bool kStorable = std::is_same_v<T, bool> || std::is_same_v<T, int> ||
                                      std::is_same_v<T, float> || std::is_same_v<T, std::string> ||
                                      std::is_same_v<T, Document>;

    explicit SaveStore(World& world);
    ~SaveStore() override;

    // Switches to the file (created if missing). Values saved in memory before are carried
    // into it. False when the file cannot be used at all: the store then stays in memory.
    bool Open(const std::filesystem::path& file);
    // Reads the file as it is, for commands that only look: nothing in its folder is created,
    // moved or written, and saves fail. False (reason in `why` unless it is null, the store
    // back in memory) when the file is missing, not a store or damaged.
    bool OpenReadOnly(const std::filesystem::path& file, std::string* why = nullptr);
    void Close();
    bool isOpenOnDisk() const { return kv_.isFile(); }
    const std::filesystem::path& file() const { return kv_.file(); }
    // Set when Open found an unusable file and moved it aside.
    const std::optional<std::filesystem::path>& movedAside() const { return kv_.movedAside(); }

    // None while every write reaches the file. After a failed write, what went wrong until a
    // later write of the same writer succeeds (this store's own, or one made elsewhere and
    // reported); after an Open that fell back to memory, why, for the whole run.
    WriteProblem writeProblem() const {
        if (openProblem_ != WriteProblem::None) return openProblem_;
        return reported_ != WriteProblem::None ? reported_ : lastWrite_;
    }
    // Caps the file's size (a quota; tests fill the "disk" with it). False when not on disk.
    // Writers on connections of their own apply maxFileSize() too.
    bool SetMaxFileSize(int64_t bytes);
    int64_t maxFileSize() const { return maxFileSize_; }
    // What a failed write's SQLite extended code and system errno mean for the player.
    static WriteProblem ClassifyWriteError(int sqliteExtended, int sysErrno);
    // The outcome of a write of this store's file made elsewhere (a background writer); a
    // small value saved here meanwhile does not hide that writer's failure.
    void ReportWrite(WriteProblem problem) { reported_ = problem; }

    bool Exists(const std::string& key) const;

    template <class T>
    std::optional<T> Load(const std::string& key) const {
        static_assert(kStorable<T>, "SaveStore holds bool, int, float, std::string or Document");
        auto v = LoadValue(key, TypeOf<T>());
        if (!v) return std::nullopt;
        return std::get<T>(std::move(*v));
    }
    template <class T>
    T Load(const std::string& key, T def) const {
        auto v = Load<T>(key);
        return v ? std::move(*v) : std::move(def);
    }
    std::string Load(const std::string& key, const char* def) const { return Load<std::string>(key, def); }

    // False (with a log line) when the value could not be written.
    template <class T>
    bool Save(const std::string& key, const T& value) {
        static_assert(kStorable<T>, "SaveStore holds bool, int, float, std::string or Document");
        return SaveValue(key, TypeOf<T>(), &value);
    }
    bool Save(const std::string& key, const char* value) { return Save<std::string>(key, value); }

    // As Save, but the commit does not wait for the disk: the value is readable at once, by
    // this store and any other connection, and is kept when the game stops or crashes (the
    // operating system holds it); it reaches the disk with the next write that waits (a Save,
    // a record write) or the store's next checkpoint. A power cut before then loses it, so it
    // is for flags whose loss only repeats a first-time step. Inside a batch it joins the batch.
    template <class T>
    bool SaveSoon(const std::string& key, const T& value) {
        static_assert(kStorable<T>, "SaveStore holds bool, int, float, std::string or Document");
        return SaveValueSoon(key, TypeOf<T>(), &value);
    }

    void Delete(const std::string& key);
    std::vector<std::string> Keys() const;
    // Copies the value under `from` to `to` exactly as stored, whatever its type and even when
    // it cannot be read (to keep a damaged value aside before replacing it). False when `from`
    // is absent or the copy could not be written.
    bool Copy(const std::string& from, const std::string& to);
    // The text of a string or document value exactly as stored (padding included), even when
    // it no longer parses: what a repair works from.
    std::optional<std::string> LoadStoredText(const std::string& key) const;
    // The value in the type it was saved as, for dumps and diagnostics that know no types.
    std::optional<Value> LoadAny(const std::string& key) const;

    // Groups writes into one transaction, committed when the last open Batch ends (nested
    // batches join the outer one). If any write in it fails, none of them is kept. An outer
    // batch made with waitForDisk false commits as SaveSoon does.
    class Batch {
    public:
        explicit Batch(SaveStore& store, bool waitForDisk = true);
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        ~Batch();

    private:
        SaveStore* store_;
    };
    [[nodiscard]] Batch Transaction(bool waitForDisk = true) { return Batch(*this, waitForDisk); }

private:
    template <class T>
    static constexpr store::StoredType TypeOf() {
        if constexpr (std::is_same_v<T, bool>) return store::StoredType::Bool;
        if constexpr (std::is_same_v<T, int>) return store::StoredType::Int;
        if constexpr (std::is_same_v<T, float>) return store::StoredType::Float;
        if constexpr (std::is_same_v<T, std::string>) return store::StoredType::String;
        if constexpr (std::is_same_v<T, Document>) return store::StoredType::Document;
    }

    bool Prepare();
    void DropStatements();
    std::optional<Value> LoadValue(const std::string& key, store::StoredType want) const;
    bool SaveValue(const std::string& key, store::StoredType type, const void* value);
    bool SaveValueSoon(const std::string& key, store::StoredType type, const void* value);
    bool Begin(bool waitForDisk);
    void End();
    void FinishBatch();

    store::KvFile kv_;
    mutable store::Statement select_, exists_, keys_;
    store::Statement upsert_, remove_, begin_, commit_, rollback_;
    void NoteWrite(bool ok);

    WriteProblem openProblem_ = WriteProblem::None;
    WriteProblem lastWrite_ = WriteProblem::None;
    WriteProblem reported_ = WriteProblem::None;
    int64_t maxFileSize_ = 0;
    int batchDepth_ = 0;
    bool batchFailed_ = false;
    bool batchWaits_ = true;
    std::string scratch_;
};

}  // namespace engine
