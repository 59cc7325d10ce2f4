#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "game/data/catalogue.h"
#include "game/data/data_records.h"
#include "game/gameplay/progress_record_owner.h"

namespace game {

// Owns the progress record when a model is opened directly (autoplay, scripts) rather than
// from the catalogue screen: loads or builds it from the save store, fills a model's part
// entries on its first opening, applies the session's changes and writes it whole.
class DirectPlayRecordOwner : public engine::Component, public ProgressRecordOwner {
public:
    // Loads the stored record (or builds and saves a fresh one) for this catalogue.
    void SetUpRecord(const Catalogue& catalogue);
    // The record of the model, its part entries filled (and the record written) when it is
    // opened for the first time. Null when the category does not list the model.
    std::shared_ptr<DataModel> OpenModel(TypeCatergory catergory, TypeModel model, std::vector<TypePart> partTypes);

    const DataCatergory& record() const { return record_; }
    TypeCatergory catergory() const { return catergory_; }
    int writes() const { return writes_; }

    void AddIdColorMaskFill(TypeModel model, TypePart part, int id) override;
    void SetDataPartInModel(TypeModel model, TypePart part, std::shared_ptr<DataPartTheModel> data) override;
    void CheckModelPlay(TypeModel model) override;
    void SetUpDataModelWin(TypeModel model) override;
    std::shared_ptr<DataModel> ResetDataModel(TypeModel model) override;
    void ResetUIListModel(TypeModel model) override {}
    void SaveDataUser() override;
    bool IsSelectionShowing() const override { return false; }

private:
    DataModel* Find(TypeModel model) const;

    DataCatergory record_;
    TypeCatergory catergory_ = TypeCatergory::None;
    std::vector<TypePart> partTypes_;
    int writes_ = 0;
};

}  // namespace game
