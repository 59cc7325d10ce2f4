/*
 * Keeps one progress record in memory and changes it in place during play. SetUpRecord comes
 * first, then OpenModel, which sets the category that later calls look models up in. Changes stay
 * in memory until SaveDataUser writes the record; OpenModel calls it itself when it had to fill
 * empty part entries.
 */
#include "game/scenes/direct_play_record_owner.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/save_store.h"
#include "game/data/progress_record_store.h"
#include "game/data/record_setup.h"

namespace game {

void DirectPlayRecordOwner::SetUpRecord(const Catalogue& catalogue) {
    auto result = ProgressRecordStore::SetUp(world().Get<engine::SaveStore>(), catalogue);
    record_ = std::move(result.record);
}

std::shared_ptr<DataModel> DirectPlayRecordOwner::OpenModel(TypeCatergory catergory, TypeModel model,
                                                            std::vector<TypePart> partTypes) {
    std::shared_ptr<DataModel> data = record_.FindModelShared(catergory, model);
    if (!data) return nullptr;
    // Set only once the model is found, so a failed opening leaves the earlier category and part
    // types in force.
    catergory_ = catergory;
    partTypes_ = std::move(partTypes);
    if (FillPartEntriesIfEmpty(*data, partTypes_)) SaveDataUser();
    return data;
}

DataModel* DirectPlayRecordOwner::Find(TypeModel model) const { return record_.FindModel(catergory_, model); }

void DirectPlayRecordOwner::AddIdColorMaskFill(TypeModel model, TypePart part, int id) {
    DataModel* m = Find(model);
    if (!m) return;
    auto* entry = m->DataPartTheModel.Find(part);
    // Two cases end here: the part is not listed, or it is listed but its pointer is empty.
    if (!entry || !*entry) {
        engine::Log().error("record: {} has no entry for {}", ToString(model), ToString(part));
        return;
    }
    // The qualifier selects the free function; without it the name would mean this method.
    game::AddIdColorMaskFill(**entry, id);
}

void DirectPlayRecordOwner::SetDataPartInModel(TypeModel model, TypePart part, std::shared_ptr<DataPartTheModel> data) {
    if (DataModel* m = Find(model); m && data) m->DataPartTheModel.Set(part, std::move(data));
}

void DirectPlayRecordOwner::CheckModelPlay(TypeModel model) {
    if (DataModel* m = Find(model)) game::CheckModelPlay(*m);
}

void DirectPlayRecordOwner::SetUpDataModelWin(TypeModel model) {
    if (DataModel* m = Find(model)) m->IsDone = true;
}

std::shared_ptr<DataModel> DirectPlayRecordOwner::ResetDataModel(TypeModel model) {
    std::shared_ptr<DataModel> data = record_.FindModelShared(catergory_, model);
    if (data) game::ResetDataModel(*data, partTypes_);
    return data;
}

void DirectPlayRecordOwner::SaveDataUser() {
    // Only successful saves are counted.
    if (ProgressRecordStore::Save(world().Get<engine::SaveStore>(), record_)) ++writes_;
}

}  // namespace game
