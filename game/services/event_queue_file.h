#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace game {

// The analytics events waiting for upload, one JSON line each, in a file that survives the
// process being killed: "queue.jsonl" holds the lines, "queue.cursor" how many bytes of it
// the collector has taken. Only whole lines count, so a line cut by a kill is dropped. Used
// from one thread at a time (the uploader's worker).
class EventQueueFile {
public:
    explicit EventQueueFile(std::filesystem::path dir);

    struct Batch {
        std::vector<std::string> lines;
        uint64_t end = 0;  // the cursor once these are taken
    };

    // Appends the lines; beyond `maxPending` waiting lines the oldest are dropped.
    bool Append(const std::vector<std::string>& lines, size_t maxPending);
    Batch Peek(size_t maxLines) const;
    // The collector has the lines up to `end`; once all are taken the files start afresh.
    bool Commit(uint64_t end);
    size_t Pending() const { return pending_; }
    const std::filesystem::path& dir() const { return dir_; }

private:
    void DropCutLine();
    uint64_t ReadCursor() const;
    bool WriteCursor(uint64_t at);
    std::vector<std::string> PendingLines() const;
    bool Rewrite(const std::vector<std::string>& lines);

    std::filesystem::path dir_;
    std::filesystem::path data_;
    std::filesystem::path cursor_;
    size_t pending_ = 0;
};

}  // namespace game
