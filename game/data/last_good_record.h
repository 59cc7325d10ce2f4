#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/subsystem.h"
#include "engine/store/background_file_writer.h"
#include "engine/store/save_store.h"
#include "game/data/data_records.h"

namespace game {

// A second copy of the progress record in its own file beside the save store, to bring
// back what a damaged record lost. Refreshed after a successful save at most every
// kInterval seconds of wall-clock time, and at once when a model was won since the last copy.
class LastGoodRecord : public engine::Subsystem {
public:
    static constexpr int64_t kInterval = 60;
    static constexpr const char* kFileName = "progress.last-good.json";

    explicit LastGoodRecord(engine::World& world) : engine::Subsystem(world) {}

    // Called each time the record is handed to `store` for writing; nothing when the store is
    // in memory. The copy is of the record in memory, so a store write that fails still
    // leaves it current.
    // `text` is the record's JSON when the caller has it already.
    void Offer(const engine::SaveStore& store, const DataCatergory& record, std::string_view text = {});

    struct Copy {
        DataCatergory record;
        std::string savedAt;  // UTC "YYYY-MM-DD HH:MM", for the player's message
    };
    // The copy beside `store`, or nothing when there is none or it cannot be read.
    static std::optional<Copy> Read(const engine::SaveStore& store);
    static std::filesystem::path FileFor(const engine::SaveStore& store);

    // Waits until the copy handed over last is on disk (Read does so first).
    void Flush() { writer_.Flush(); }

private:
    // The copy goes to disk on a thread of its own: the frame that writes the record never
    // waits for it.
    engine::store::BackgroundFileWriter writer_{"progress record: the spare copy"};
    int64_t lastWrite_ = INT64_MIN;
    int doneAtLastWrite_ = -1;
    std::filesystem::path lastFile_;
};

}  // namespace game
