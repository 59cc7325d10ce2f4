#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/store/background_writer.h"
#include "game/data/catalogue.h"
#include "game/data/data_records.h"
#include "game/data/progress_record_store.h"
#include "game/data/record_text.h"
#include "game/data/type_catergory.h"
#include "game/data/type_model.h"
#include "game/data/type_part.h"

namespace engine {
class SaveStore;
}

namespace game {

// The one owner of the progress record while the game runs, with or without the screens: it
// loads the record (or builds a fresh one), keeps it in memory, applies what the game does to
// progress, and is the only code that writes it to the save store. Changes made while
// colouring are written at most every kWriteInterval seconds of real time, by a writer thread
// so that the frame never waits for the disk; a finished part, a won or reset model are written
// at once and on disk when the call returns, and so is anything pending when WriteNow is called
// (focus lost, pause, quit, session left). A newly opened model's part entries are handed to
// the writer at once without waiting for the disk: every opening fills them again, so a write
// cut short loses nothing, and the frame that opens the model does not wait.
class ProgressRecord : public engine::Subsystem {
public:
    static constexpr double kWriteInterval = 2.0;
    // A write that failed is retried after twice the last wait, up to this.
    static constexpr double kMaxRetryInterval = 60.0;

    explicit ProgressRecord(engine::World& world);

    // Writes what is pending, then loads the stored record extended with the catalogue's
    // models (or builds and saves a fresh one). Called by whoever builds the game scene.
    const ProgressRecordStore::SetUpResult& SetUp(const Catalogue& catalogue);
    bool isSetUp() const { return setUp_; }
    const ProgressRecordStore::SetUpResult& setUpResult() const { return setUpResult_; }

    const DataCatergory& record() const { return record_; }
    // The model's record in the category, or null.
    const DataModel* Find(TypeCatergory catergory, TypeModel model) const;

    // Makes the model the one being played; fills its part entries (in the order given) on
    // its first opening and writes them: handed to the writer as the frame's update ends (or
    // at a Flush or write before), so the small values the opening frame stores do not wait
    // for the writer's hold on the file. Null when the category does not list the model.
    const DataModel* OpenModel(TypeCatergory catergory, TypeModel model, std::vector<TypePart> partsInOrder);
    TypeCatergory openCatergory() const { return openCatergory_; }
    TypeModel openModel() const { return openModel_; }
    // The record of the model being played, or null.
    const DataModel* openRecord() const;

    // What the game does to the model being played.
    void MarbleColoured(TypePart part, int id);
    void PartShown(TypePart part);
    void PartFinished(TypePart part);
    void ModelWon();
    // Replay from scratch: not done, not played, fresh part entries. Returns the new record.
    const DataModel* ResetModel();
    // The same for any model of the record (a finished tile's "play again"), with the part
    // entries in the order given; written at once. Null when the category does not list it.
    const DataModel* ResetModel(TypeCatergory catergory, TypeModel model, std::vector<TypePart> partsInOrder);

    // Runs `write` with the save store inside the transaction that pays for what it writes
    // (CoinWallet::Spend); true when the payment and the writes landed.
    using PaidTransaction = std::function<bool(const std::function<void(engine::SaveStore&)>& write)>;
    // Clears the model's IsLock and writes the record inside `pay`, so the unlock and what
    // paid for it land together or not at all. False, with the lock kept, when `pay` declines
    // or the write fails; true without paying when the model is not locked.
    bool Unlock(TypeCatergory catergory, TypeModel model, const PaidTransaction& pay);
    // Puts back the model's record as it was before (a replay taken back): flags and every
    // part's coloured ids, written at once. Returns the restored record.
    const DataModel* RestoreModel(const DataModel& before);

    // Writes the record if anything changed since the last write; on disk when it returns,
    // with any write handed over before.
    void WriteNow();
    // The same, handed to the writer without waiting for the disk: for moments the game goes
    // on after (the session left); a pause, focus loss or quit that follows waits for it.
    void WriteSoon();
    // Waits for a write in progress to be on disk (before reading the stored record).
    void Flush();
    bool dirty() const { return dirty_; }
    // A write was handed to the writer and its outcome is not known yet (Flush or the next
    // PostUpdate learns it).
    bool writeInFlight() const { return awaiting_; }
    int writes() const { return writes_; }
    // Real time of the last write (very negative before the first).
    double lastWriteTime() const { return lastWrite_; }
    // How long after the last write a pending change is written (longer after failures).
    double retryInterval() const;

    void PostUpdate() override;

private:
    DataModel* OpenMutable();
    DataPartTheModel* PartEntry(TypePart part);
    void Changed() {
        dirty_ = true;
        text_.Invalidate(openCatergory_, openModel_);
    }
    void Write(bool wait);
    // Tells the store how the last write went, for the banner and the exit code.
    void NoteOutcome(bool ok);

    DataCatergory record_;
    ProgressRecordStore::SetUpResult setUpResult_;
    bool setUp_ = false;
    TypeCatergory openCatergory_ = TypeCatergory::None;
    TypeModel openModel_ = TypeModel::None;
    std::vector<TypePart> openParts_;
    bool dirty_ = false;
    double lastWrite_ = -1e300;
    int writes_ = 0;
    int failedWrites_ = 0;  // in a row
    bool awaiting_ = false;  // a write handed to the writer has no outcome yet
    bool handOverDue_ = false;  // a first opening's entries go to the writer at PostUpdate
    RecordTextCache text_;
    engine::store::BackgroundWriter writer_;
};

}  // namespace game
