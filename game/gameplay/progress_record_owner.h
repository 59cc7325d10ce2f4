#pragma once
#include <memory>

#include "game/data/data_records.h"
#include "game/data/type_model.h"
#include "game/data/type_part.h"

namespace game {

// Who owns the progress record while the game runs (the catalogue screen, or the direct
// opener of a model). The session reports every change through here; the record is found in
// the category the model was opened from. Only SaveDataUser writes to the save store.
class ProgressRecordOwner {
public:
    virtual ~ProgressRecordOwner() = default;

    // Adds the id to the part's coloured list unless it is there.
    virtual void AddIdColorMaskFill(TypeModel model, TypePart part, int id) = 0;
    // Puts the part record into the model's part map under the part.
    virtual void SetDataPartInModel(TypeModel model, TypePart part, std::shared_ptr<DataPartTheModel> data) = 0;
    // IsPlay from the first part entry.
    virtual void CheckModelPlay(TypeModel model) = 0;
    // IsDone true, in memory.
    virtual void SetUpDataModelWin(TypeModel model) = 0;
    // Not done, not played, fresh part entries; returns the model's record.
    virtual std::shared_ptr<DataModel> ResetDataModel(TypeModel model) = 0;
    // The model's tile back to 0 %.
    virtual void ResetUIListModel(TypeModel model) = 0;
    // Writes the whole record.
    virtual void SaveDataUser() = 0;
    // The selection screen is on show: touch colouring waits.
    virtual bool IsSelectionShowing() const = 0;
};

}  // namespace game
