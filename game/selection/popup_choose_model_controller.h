#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/singleton.h"
#include "game/data/catalogue.h"
#include "game/data/data_records.h"
#include "game/selection/catalogue_source.h"
#include "game/gameplay/seam_ref.h"

namespace game {

class CatergoryManager;
class GamePlayController;
class ListModelController;

// The home of the game scene: it loads the catalogue, has the progress record service load the
// record (building and saving a fresh one on first launch, adding an entry for every configured
// model the record lacks), builds the category screen and opens a tapped model in the play
// session. The record itself belongs to the service; this screen reads it to draw its tiles.
class PopupChooseModelController : public engine::Singleton<PopupChooseModelController> {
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
    const DataAllModel* GetDataAllModelInCatergory() const;
    void UpdateCoinUI() {}
    void OnClickButtonBack();
    void HideTipPanel();
    void ShowTipPanel();
    // Opens the model as a player does: its category's list, then its tile. False (and why)
    // when it cannot be opened.
    bool OpenModel(game::TypeCatergory catergory, TypeModel model, std::string* error = nullptr);
    // Loads the catalogue and the record once (the scene's start does it when nothing asked first).
    void SetUp();
    // Loads the catalogue again and rebuilds what shows it (the record gains entries for new
    // models and loses those of removed ones; the category's list is rebuilt next time it
    // opens, or at once when it is on show). Only while no model is played.
    bool ReloadCatalogue(game::TypeCatergory changed);

    // The progress record (owned by the progress record service).
    const DataCatergory& DataProgressModels() const;
    // The record of a model in the current category, or null.
    const DataModel* FindModel(TypeModel model) const;

    // What the game does to progress, passed on to the progress record service (which acts
    // on the model being played).
    void AddIdColorMaskFill(TypePart part, int id);
    void SetDataPartInModel(TypePart part);
    void SetUpDataModelWin();
    const DataModel* ResetDataModel();
    void SaveDataUser();
    // The model's tile back to 0 %.
    void ResetUIListModel(TypeModel model);
    // The selection screen is on show: touch colouring waits.
    bool IsSelectionShowing() const;

protected:
    void Awake() override;
    void Start() override;

private:
    void LoadDataAsset();
    // Every model that can be opened at once is read (and its trees made) in the background
    // while the catalogue is up, so no first open parses or builds in its frame.
    void ReadAheadTemplates();

    Catalogue catalogue_;
};

}  // namespace game
