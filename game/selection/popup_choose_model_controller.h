#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/singleton.h"
#include "game/data/catalogue.h"
#include "game/data/data_records.h"
#include "game/selection/catalogue_source.h"
#include "game/gameplay/progress_record_owner.h"
#include "game/gameplay/seam_ref.h"

namespace game {

class CatergoryManager;
class GamePlayController;
class ListModelController;

// The home of the game scene and the owner of the progress record while the game runs: it
// loads the catalogue and the record (building and saving a fresh one on first launch, adding
// an entry for every configured model the record lacks), builds the category screen, opens a
// tapped model in the play session, and keeps the record the session reports into.
class PopupChooseModelController : public engine::Singleton<PopupChooseModelController>,
                                   public ProgressRecordOwner {
public:
    // --- scene
    engine::Handle<GamePlayController> PopupGamePlay;
    engine::ObjectId PopupWellCome;
    engine::ObjectId ParenDataAsset;
    engine::ObjectId popupTuT;
    engine::ObjectId BtnTip;
    engine::Handle<game::CatergoryManager> CatergoryManager;
    engine::Handle<game::ListModelController> ListModelController;
    // Unset: the content folder behind the resource store.
    std::shared_ptr<const CatalogueSource> catalogueSource;

    // --- state
    DataCatergory DataProgressModels;
    game::TypeCatergory TypeCatergory = game::TypeCatergory::None;
    AssetCatergory assetCatergory;
    bool setUpDone = false;
    bool recordCreated = false;  // this run built the record afresh

    // The catalogue loaded at set-up (read-only content, so it is read once per scene).
    const Catalogue& catalogue() const { return catalogue_; }

    void ShowListModel(game::TypeCatergory catergory);
    void InitModel(game::TypeCatergory catergory);
    void ShowCatergory();
    // Hands the model's record and pictures to the play session and hides this screen. The
    // model's template is already registered with the object pool (the list loads it).
    void StartGamePlay(TypeModel model, const AssetModel& pictures);
    void UpdateUIModel(TypeModel model, float processFake);
    DataAllModel* GetDataAllModelInCatergory();
    void UpdateCoinUI() {}
    void OnClickButtonBack();
    void HideTipPanel();
    void ShowTipPanel();
    // Opens the model as a player does: its category's list, then its tile. False (and why)
    // when it cannot be opened.
    bool OpenModel(game::TypeCatergory catergory, TypeModel model, std::string* error = nullptr);
    // Loads the catalogue and the record once (the scene's start does it when nothing asked first).
    void SetUp();

    // The record of a model in the current category, or null.
    std::shared_ptr<DataModel> FindModel(TypeModel model) const;

    // --- ProgressRecordOwner
    void AddIdColorMaskFill(TypeModel model, TypePart part, int id) override;
    void SetDataPartInModel(TypeModel model, TypePart part, std::shared_ptr<DataPartTheModel> data) override;
    void CheckModelPlay(TypeModel model) override;
    void SetUpDataModelWin(TypeModel model) override;
    std::shared_ptr<DataModel> ResetDataModel(TypeModel model) override;
    void ResetUIListModel(TypeModel model) override;
    void SaveDataUser() override;
    bool IsSelectionShowing() const override;

protected:
    void Awake() override;
    void Start() override;

private:
    void LoadDataAsset();

    Catalogue catalogue_;
};

}  // namespace game
