#include "game/services/event_queue_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include "engine/log/log.h"

namespace game {

namespace {

// One write(2) per call: what the kernel took survives the process being killed.
bool AppendBytes(const std::filesystem::path& file, const std::string& bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += size_t(n);
    }
    ::close(fd);
    return done == bytes.size();
}

// Written beside and renamed over, so a kill leaves the old file or the new one.
bool ReplaceFile(const std::filesystem::path& file, const std::string& bytes) {
    const std::filesystem::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    return !ec;
}

}  // namespace

EventQueueFile::EventQueueFile(std::filesystem::path dir)
    : dir_(std::move(dir)), data_(dir_ / "queue.jsonl"), cursor_(dir_ / "queue.cursor") {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    DropCutLine();
    pending_ = PendingLines().size();
}

void EventQueueFile::DropCutLine() {
    std::ifstream in(data_, std::ios::binary);
    if (!in) return;
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    in.close();
    if (bytes.empty() || bytes.back() == '\n') return;
    const size_t keep = bytes.rfind('\n') == std::string::npos ? 0 : bytes.rfind('\n') + 1;
    std::error_code ec;
    std::filesystem::resize_file(data_, keep, ec);
    engine::Log().warn("analytics: a queued event cut short by a kill is dropped");
}

uint64_t EventQueueFile::ReadCursor() const {
    std::ifstream in(cursor_);
    uint64_t at = 0;
    if (!(in >> at)) return 0;
    std::error_code ec;
    const auto size = std::filesystem::file_size(data_, ec);
    return ec || at > size ? 0 : at;
}

bool EventQueueFile::WriteCursor(uint64_t at) { return ReplaceFile(cursor_, std::to_string(at)); }

std::vector<std::string> EventQueueFile::PendingLines() const {
    std::vector<std::string> out;
    std::ifstream in(data_, std::ios::binary);
    if (!in) return out;
    in.seekg(std::streamoff(ReadCursor()));
    std::string line;
    while (std::getline(in, line)) {
        if (in.eof()) break;  // no newline: cut short by a kill
        if (!line.empty()) out.push_back(line);
    }
    return out;
}

bool EventQueueFile::Rewrite(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& l : lines) bytes += l + '\n';
    pending_ = lines.size();
    if (lines.empty()) {
        // Emptied first: a cursor past the end of the file reads as 0, so a kill in between
        // repeats nothing.
        return ReplaceFile(data_, bytes) && WriteCursor(0);
    }
    // Cursor first: a kill in between leaves the cursor at 0 of the old file, which repeats
    // lines rather than losing them; their ids let the collector drop the repeats.
    return WriteCursor(0) && ReplaceFile(data_, bytes);
}

bool EventQueueFile::Append(const std::vector<std::string>& lines, size_t maxPending) {
    std::string bytes;
    for (const auto& l : lines) bytes += l + '\n';
    if (!AppendBytes(data_, bytes)) {
        engine::Log().warn("analytics: cannot write the upload queue in {}", dir_.string());
        return false;
    }
    pending_ += lines.size();
    if (pending_ <= maxPending) return true;
    std::vector<std::string> pending = PendingLines();
    const size_t drop = pending.size() - maxPending;
    engine::Log().warn("analytics: the upload queue is full; the {} oldest events are dropped", drop);
    pending.erase(pending.begin(), pending.begin() + std::ptrdiff_t(drop));
    return Rewrite(pending);
}

EventQueueFile::Batch EventQueueFile::Peek(size_t maxLines) const {
    Batch b;
    std::ifstream in(data_, std::ios::binary);
    if (!in) return b;
    b.end = ReadCursor();
    in.seekg(std::streamoff(b.end));
    std::string line;
    while (b.lines.size() < maxLines && std::getline(in, line)) {
        if (in.eof()) break;
        b.end += line.size() + 1;
        if (!line.empty()) b.lines.push_back(line);
    }
    return b;
}

bool EventQueueFile::Commit(uint64_t end) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(data_, ec);
    if (!ec && end >= size) return Rewrite({});
    if (!WriteCursor(end)) return false;
    pending_ = PendingLines().size();
    return true;
}

}  // namespace game
