#pragma once
#include "engine/core/component.h"
#include "engine/core/world.h"
#include "game/data/type_catergory.h"
#include "game/data/type_model.h"

namespace game {

class ListModelController;
class PrefabItemModel;
class ReplayUndo;

// Offers a finished model again: "play again" resets its record through the progress record
// service (not done, not played, fresh part entries, written at once), resets its tile to 0 %
// and opens it from the start, where the play screen's toast offers to take the reset back;
// "watch" opens the finished model as it is.
class PopupResetDataModel : public engine::Component {
public:
    // --- scene
    engine::ObjectId btnRessetData;
    engine::ObjectId btnWatchModel;
    engine::ObjectId btnClose;
    engine::ObjectId txtTitle;  // the model's name
    engine::ObjectId imgModel;  // the model's coloured picture
    engine::Handle<ListModelController> list;
    engine::Handle<ReplayUndo> undo;  // the play screen's "Model cleared — Undo"

    // --- state
    engine::Handle<PrefabItemModel> _prefabItemModel;
    TypeModel _typeModel = TypeModel::None;
    TypeCatergory _typeCatergory = TypeCatergory::None;

    void SetUp(PrefabItemModel& prefabItemModel, TypeCatergory catergory, TypeModel typeModel);
    // Shows the popup for the tile's model.
    void Open(PrefabItemModel& tile, TypeCatergory catergory, TypeModel model);
    bool IsShowing() const { return gameObject().activeSelf(); }

    void OnClickBtnRessetData();
    void OnClickBtnWatchModel();
    void OnClickBtnClose();

private:
    void Hide() { gameObject().SetActive(false); }
};

}  // namespace game
