/*
 * Looks up model records in the progress tree and makes fresh ones.
 */
#include "game/data/data_records.h"

namespace game {

std::shared_ptr<DataModel> DataCatergory::FindModelShared(TypeCatergory catergory,
                                                          TypeModel model) const {
    const auto* all = Catergorys.Find(catergory);
    // A category can be absent or hold a null pointer; both mean no record.
    if (!all || !*all) return nullptr;
    const auto* m = (*all)->DataAll.Find(model);
    return m ? *m : nullptr;
}

DataModel* DataCatergory::FindModel(TypeCatergory catergory, TypeModel model) const {
    // The tree keeps ownership, so the pointer lasts only while the record is held.
    return FindModelShared(catergory, model).get();
}

std::shared_ptr<DataModel> NewDataModel() {
    auto m = std::make_shared<DataModel>();
    m->SetDataModel({}, /*isLock=*/true, /*isPlay=*/false, /*isDone=*/false);
    return m;
}

}  // namespace game
