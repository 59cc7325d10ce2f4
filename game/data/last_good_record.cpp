/*
 * Keeps a spare copy of the progress record next to the save store's file and reads it back. Offer
 * decides whether a copy is due, then hands the text to the background writer; Read waits for that
 * writer before opening the file.
 */
#include "game/data/last_good_record.h"

#include <chrono>
#include <climits>
#include <ctime>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/resources/small_file.h"
#include "engine/store/output_file.h"
#include "game/data/record_json.h"

namespace game {

namespace {

constexpr uint64_t kMaxCopyBytes = 64u << 20;

// Null categories and null models count as not done.
int CountDone(const DataCatergory& record) {
    int done = 0;
    for (const auto& [cat, all] : record.Catergorys)
        if (all)
            for (const auto& [type, model] : all->DataAll) done += model && model->IsDone;
    return done;
}

std::string UtcMinute(std::filesystem::file_time_type when) {
    const auto sys = std::chrono::file_clock::to_sys(when);
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::seconds>(sys));
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
    return buf;
}

}  // namespace

std::filesystem::path LastGoodRecord::FileFor(const engine::SaveStore& store) {
    if (!store.isOpenOnDisk()) return {};
    return store.file().parent_path() / kFileName;
}

void LastGoodRecord::Offer(const engine::SaveStore& store, const DataCatergory& record, std::string_view text) {
    const std::filesystem::path file = FileFor(store);
    if (file.empty()) return;
    const int64_t now = world().wallClock().NowUnixSeconds();
    const int done = CountDone(record);
    // On the first offer lastFile_ is empty, so the path test is already true and the subtraction
    // from INT64_MIN, which would overflow, is not evaluated. After a copy at 1000, an offer at
    // 1059 is skipped unless more models are done; one at 1060 is due.
    const bool due = file != lastFile_ || now - lastWrite_ >= kInterval || done > doneAtLastWrite_;
    if (!due) return;
    std::string written = (text.empty() ? ToJson(record).dump() : std::string(text)) + "\n";
    std::string why;
    // If the background writer does not take the text, it is written here on the calling thread.
    if (!writer_.Write(file, written) && !engine::WriteFileReplacing(file, written, &why)) {
        engine::Log().warn("progress record: the spare copy was not written: {}", why);
        return;
    }
    // Updated only once the text was accepted, so after a failure the next offer is not held back
    // by this one.
    lastFile_ = file;
    lastWrite_ = now;
    doneAtLastWrite_ = done;
}

std::optional<LastGoodRecord::Copy> LastGoodRecord::Read(const engine::SaveStore& store) {
    if (store.world().Has<LastGoodRecord>()) store.world().Get<LastGoodRecord>().Flush();
    const std::filesystem::path file = FileFor(store);
    std::string text, why;
    // An unreadable or absent file ends quietly; only text that fails to parse or convert is
    // logged.
    if (file.empty() || !engine::ReadSmallFile(file, kMaxCopyBytes, text, &why)) return std::nullopt;
    RecordDamage damage;
    auto doc = engine::ParseDocument(text, &why);
    auto record = doc ? DataCatergoryFromJson(*doc, &why, &damage) : std::nullopt;
    if (!record) {
        engine::Log().warn("progress record: the spare copy {} cannot be read ({})", file.string(), why);
        return std::nullopt;
    }
    std::error_code ec;
    return Copy{std::move(*record), UtcMinute(std::filesystem::last_write_time(file, ec))};
}

}  // namespace game
