/*
 * Holds the progress record in memory and decides when it goes to the save store. The methods that
 * change progress edit the record in place, mark it dirty and drop the cached text of the model
 * they touched. Write turns the record into text and hands it to the background writer, and the
 * outcome is collected later by Flush or PostUpdate, which both mark the record dirty again on
 * failure. SetUp has to run first, and OpenModel before the calls that act on the model being
 * played.
 */
#include "game/data/progress_record.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/time/frame_stats.h"
#include "engine/log/log.h"
#include "engine/store/save_store.h"
#include "game/data/last_good_record.h"
#include "game/data/key_save_manager.h"
#include "game/data/record_json.h"
#include "game/data/record_setup.h"

namespace game {

ProgressRecord::ProgressRecord(engine::World& world) : Subsystem(world) {}

const ProgressRecordStore::SetUpResult& ProgressRecord::SetUp(const Catalogue& catalogue) {
    // Both calls come before the load because it replaces the record in memory and reads the
    // store, which must hold the latest changes by then.
    WriteNow();
    Flush();
    setUpResult_ = ProgressRecordStore::SetUp(world().Get<engine::SaveStore>(), catalogue);
    record_ = std::move(setUpResult_.record);
    // The record now lives in record_ alone; the kept result only tells how the load went.
    setUpResult_.record = {};
    text_.Clear();
    setUp_ = true;
    dirty_ = false;
    openCatergory_ = TypeCatergory::None;
    openModel_ = TypeModel::None;
    openParts_.clear();
    return setUpResult_;
}

const DataModel* ProgressRecord::Find(TypeCatergory catergory, TypeModel model) const {
    return record_.FindModel(catergory, model);
}

// The open ids change only once the model is found, so a refused opening leaves the previous model
// open. They must be set before Changed, which invalidates the text of whichever model is open.
const DataModel* ProgressRecord::OpenModel(TypeCatergory catergory, TypeModel model,
                                           std::vector<TypePart> partsInOrder) {
    DataModel* data = record_.FindModel(catergory, model);
    if (!data) return nullptr;
    openCatergory_ = catergory;
    openModel_ = model;
    openParts_ = std::move(partsInOrder);
    if (FillPartEntriesIfEmpty(*data, openParts_)) {
        Changed();
        // Being dirty alone would wait for the write interval; this flag makes PostUpdate write
        // regardless of it.
        handOverDue_ = true;
    }
    return data;
}

const DataModel* ProgressRecord::openRecord() const { return record_.FindModel(openCatergory_, openModel_); }

DataModel* ProgressRecord::OpenMutable() { return record_.FindModel(openCatergory_, openModel_); }

DataPartTheModel* ProgressRecord::PartEntry(TypePart part) {
    DataModel* m = OpenMutable();
    if (!m) return nullptr;
    std::shared_ptr<DataPartTheModel>* entry = m->DataPartTheModel.Find(part);
    // A part the record has no entry for (a record of an older version of the model) still
    // keeps its colouring.
    if (!entry) entry = &m->DataPartTheModel.Set(part, std::make_shared<DataPartTheModel>());
    // The key can be present with a null pointer. The entry points into the map, so this
    // assignment stores the new object in the record itself.
    if (!*entry) *entry = std::make_shared<DataPartTheModel>();
    return entry->get();
}

void ProgressRecord::MarbleColoured(TypePart part, int id) {
    DataPartTheModel* entry = PartEntry(part);
    // When AddIdColorMaskFill reports no change, nothing is marked dirty and no write follows.
    // Past this line OpenMutable cannot be null, since PartEntry has just found the open model.
    if (!entry || !AddIdColorMaskFill(*entry, id)) return;
    CheckModelPlay(*OpenMutable());
    Changed();
}

void ProgressRecord::PartShown(TypePart part) {
    DataPartTheModel* entry = PartEntry(part);
    if (!entry || entry->IsShow) return;
    entry->IsShow = true;
    Changed();
}

void ProgressRecord::PartFinished(TypePart part) {
    if (DataPartTheModel* entry = PartEntry(part)) entry->IsShow = true;
    // Marked even if the part was already shown, so that WriteNow really writes.
    Changed();
    WriteNow();
}

void ProgressRecord::ModelWon() {
    DataModel* m = OpenMutable();
    if (!m) return;
    if (!m->IsDone) {
        m->IsDone = true;
        Changed();
    }
    // Runs on a repeated win too, so marbles coloured since the last write still reach the disk.
    WriteNow();
}

const DataModel* ProgressRecord::ResetModel() {
    DataModel* m = OpenMutable();
    if (!m) return nullptr;
    game::ResetDataModel(*m, openParts_);
    Changed();
    WriteNow();
    return m;
}

const DataModel* ProgressRecord::ResetModel(TypeCatergory catergory, TypeModel model,
                                            std::vector<TypePart> partsInOrder) {
    // The open model goes through the other overload, which keeps openParts_ in step with the
    // order given.
    if (catergory == openCatergory_ && model == openModel_) {
        openParts_ = std::move(partsInOrder);
        return ResetModel();
    }
    DataModel* m = record_.FindModel(catergory, model);
    if (!m) return nullptr;
    game::ResetDataModel(*m, partsInOrder);
    // Changed would invalidate the open model's text, not this one's, so both steps are done by
    // hand here.
    dirty_ = true;
    text_.Invalidate(catergory, model);
    WriteNow();
    return m;
}

const DataModel* ProgressRecord::RestoreModel(const DataModel& before) {
    DataModel* m = OpenMutable();
    if (!m) return nullptr;
    // The same record object stays in the tree (the session and the category hold it).
    *m = CopyDataModel(before);
    Changed();
    WriteNow();
    return m;
}

bool ProgressRecord::Unlock(TypeCatergory catergory, TypeModel model, const PaidTransaction& pay) {
    DataModel* m = record_.FindModel(catergory, model);
    if (!m) return false;
    if (!m->IsLock) return true;
    // A write still in flight holds the old flag and must not land after this one.
    Flush();
    // The flag is cleared before paying because the callback saves record_ as it stands; if the
    // payment or the save fails, it is set back below.
    m->IsLock = false;
    text_.Invalidate(catergory, model);
    bool written = false;
    const bool paid = pay && pay([&](engine::SaveStore& s) { written = ProgressRecordStore::Save(s, record_); });
    if (paid && written) return true;
    m->IsLock = true;
    text_.Invalidate(catergory, model);
    return false;
}

void ProgressRecord::WriteNow() {
    if (dirty_) {
        Write(/*wait=*/true);
    } else if (awaiting_) {
        Flush();  // a write handed over without waiting (a model opened, a session left)
    }
}

void ProgressRecord::WriteSoon() {
    if (dirty_) Write(/*wait=*/false);
}

void ProgressRecord::Flush() {
    // Covers a model opened earlier in the same frame, before PostUpdate could hand its entries
    // over. Other pending changes are not written here; they stay dirty.
    if (handOverDue_ && dirty_) Write(/*wait=*/false);
    const bool ok = writer_.Flush();
    if (!ok) dirty_ = true;
    // With no write in flight there is no news: a failure already seen stays shown.
    if (awaiting_) NoteOutcome(ok);
}

void ProgressRecord::NoteOutcome(bool ok) {
    awaiting_ = false;
    failedWrites_ = ok ? 0 : failedWrites_ + 1;
    const auto [code, sys] = writer_.lastError();
    world().Get<engine::SaveStore>().ReportWrite(ok ? engine::SaveStore::WriteProblem::None
                                                    : engine::SaveStore::ClassifyWriteError(code, sys));
}

double ProgressRecord::retryInterval() const {
    double interval = kWriteInterval;
    // With no failures the wait is 2 seconds; three in a row give 16, and five give 64, cut to 60.
    // The loop stops at the cap, so a long run of failures cannot make the number grow without
    // end.
    for (int i = 0; i < failedWrites_ && interval < kMaxRetryInterval; ++i) interval *= 2;
    return std::min(interval, kMaxRetryInterval);
}

void ProgressRecord::Write(bool wait) {
    engine::FrameStats::Span span(world(), "record write");
    lastWrite_ = world().clock().unscaledTime();
    ++writes_;
    // Cleared before the hand-over, so a change made while the writer is still working sets the
    // flag anew and gets its own write.
    dirty_ = false;
    handOverDue_ = false;
    auto& store = world().Get<engine::SaveStore>();
    if (!store.isOpenOnDisk()) {
        // A store in memory has no disk to wait for.
        dirty_ = !ProgressRecordStore::Save(store, record_);
        failedWrites_ = dirty_ ? failedWrites_ + 1 : 0;
        return;
    }
    // The text is built on the calling thread, so the writer gets a finished string and never
    // reads a record that is still changing.
    std::string text = text_.Text(record_);
    writer_.SetMaxFileSize(store.maxFileSize());
    writer_.Write(store.file(), KeySaveManager::KeyDataProgressModels, text);
    awaiting_ = true;
    world().Get<LastGoodRecord>().Offer(store, record_, text);
    // A failed write stays pending and is tried again, less and less often while it keeps
    // failing (a full disk is not freed in a second): nothing is dropped.
    if (wait) Flush();
}

void ProgressRecord::PostUpdate() {
    if (handOverDue_ && dirty_) Write(/*wait=*/false);
    // The outcome is taken before the interval is tested, so a failure just learnt already
    // lengthens the wait.
    if (awaiting_ && !writer_.busy()) {
        const bool failed = writer_.TakeFailure();
        if (failed) dirty_ = true;
        NoteOutcome(!failed);
    }
    // The interval runs from the last write, not from the change: a change 0.5 seconds after a
    // write waits 1.5 more, one 5 seconds after goes out in this update.
    if (dirty_ && world().clock().unscaledTime() - lastWrite_ >= retryInterval()) Write(/*wait=*/false);
}

}  // namespace game
