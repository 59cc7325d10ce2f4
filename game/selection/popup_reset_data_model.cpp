/*
 * Offers a finished model to be coloured again or just looked at. Open stores the tile, category
 * and model that the buttons later act on, so it has to come before them. Replaying resets the
 * record, then the tile, then opens the model and offers an undo; watching opens it with the
 * record unchanged.
 */
#include "game/selection/popup_reset_data_model.h"

#include <optional>
#include <string>

#include "engine/log/log.h"
#include "game/data/progress_record.h"
#include "game/data/record_setup.h"
#include "game/selection/list_model_controller.h"
#include "game/selection/prefab_item_model.h"
#include "game/ui/button_feedback.h"
#include "game/ui/replay_undo.h"
#include "game/ui/widget_sync.h"

namespace game {

void PopupResetDataModel::SetUp(PrefabItemModel& prefabItemModel, TypeCatergory catergory, TypeModel typeModel) {
    _prefabItemModel = &prefabItemModel;
    _typeCatergory = catergory;
    _typeModel = typeModel;
    SetText(world(), txtTitle, ModelLabel(typeModel) + " is finished!");
    SetImageSprite(world(), imgModel, prefabItemModel.pictures().SpriteModelFullColor, "the reset popup's picture");
}

void PopupResetDataModel::Open(PrefabItemModel& tile, TypeCatergory catergory, TypeModel model) {
    gameObject().SetActive(true);
    SetUp(tile, catergory, model);
}

void PopupResetDataModel::OnClickBtnRessetData() {
    if (!IsShowing()) return;
    ButtonFeedback::ClickSound(world());
    // Up to and including the reset, a failure returns with the popup still open and the tile
    // unchanged.
    ListModelController* l = list.Get();
    // The fresh part entries come from the model's template, in its part order.
    if (!l || !l->EnsureTemplate(_typeCatergory, _typeModel)) return;
    ProgressRecord& records = world().Get<ProgressRecord>();
    std::optional<DataModel> before;
    // The copy has to be taken before the reset, because Find returns a pointer to the live record
    // that the reset is about to clear.
    if (const DataModel* finished = records.Find(_typeCatergory, _typeModel)) before = CopyDataModel(*finished);
    if (!records.ResetModel(_typeCatergory, _typeModel, l->PartTypesOf(_typeModel))) {
        engine::Log().error("reset popup: no progress record for {}", ToString(_typeModel));
        return;
    }
    // The tile is held by handle and may be gone by now; the replay goes on without it.
    if (PrefabItemModel* tile = _prefabItemModel.Get()) tile->ResetUI();
    Hide();
    l->OpenTile(_typeModel);
    // One tap clears a finished model: the screen it opens on can take that back.
    const bool opened = records.openCatergory() == _typeCatergory && records.openModel() == _typeModel;
    if (ReplayUndo* u = undo.Get(); u && before && opened) u->Offer(*before);
}

void PopupResetDataModel::OnClickBtnWatchModel() {
    if (!IsShowing()) return;
    ButtonFeedback::ClickSound(world());
    Hide();
    if (ListModelController* l = list.Get()) l->OpenTile(_typeModel);
}

void PopupResetDataModel::OnClickBtnClose() {
    ButtonFeedback::ClickSound(world());
    Hide();
}

}  // namespace game
