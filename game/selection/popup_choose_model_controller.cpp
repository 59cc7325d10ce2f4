/*
 * Runs the selection side of the game scene. Awake makes the data asset available, then Start
 * calls SetUp, which loads the catalogue, matches the progress record to it and fills the category
 * screen. A chosen category goes through ShowListModel and InitModel to the list, and a chosen
 * model through StartGamePlay, which activates the session and deactivates this object. The
 * methods share catalogue_ and the current TypeCatergory; InitModel sets the latter, and
 * FindModel, StartGamePlay and UpdateUIModel depend on it. Scene handles are looked up at each
 * use, and a missing screen just has its step skipped.
 */
#include "game/selection/popup_choose_model_controller.h"

#include "engine/log/log.h"
#include "engine/time/frame_stats.h"
#include "game/selection/picture_prefetch.h"
#include "engine/resources/resource_store.h"
#include "engine/store/save_store.h"
#include "game/data/data_asset.h"
#include "game/data/persisted_keys.h"
#include "game/data/progress_record.h"
#include "game/data/resource_json_reader.h"
#include "game/selection/catalogue_source.h"
#include "game/gameplay/game_play_controller.h"
#include "game/selection/catergory_manager.h"
#include "game/selection/list_model_controller.h"
#include "game/selection/prefab_item_model.h"
#include "game/services/services.h"
#include "game/ui/button_feedback.h"

namespace game {

void PopupChooseModelController::Awake() {
    LoadDataAsset();
    Singleton::Awake();
}

void PopupChooseModelController::LoadDataAsset() {
    // A loaded asset that already exists is reused. One that exists but is not loaded does not
    // count, and a new one is created.
    if (DataAsset* existing = DataAsset::I(); existing && existing->loaded()) return;
    auto content = LoadDataAssetContent(world().Get<engine::ResourceStore>());
    if (!content) return;  // logged with its path by the loader
    engine::GameObject* parent = world().Resolve(ParenDataAsset);
    DataAsset::Create(world(), *content, parent ? &parent->transform() : nullptr);
}

void PopupChooseModelController::Start() { SetUp(); }

void PopupChooseModelController::SetUp() {
    if (setUpDone) return;
    // Set before the load, so a failed load is not repeated by later SetUp calls. ReloadCatalogue
    // does its own load and can still succeed afterwards.
    setUpDone = true;
    if (!catalogueSource) {
        catalogueSource = std::make_shared<const CatalogueSource>(
            CatalogueSource::FromResources(world().Get<engine::ResourceStore>()));
    }
    // The members CatergoryManager, ListModelController and TypeCatergory hide the types of the
    // same names inside this class, hence the game:: prefix wherever the type is meant. A source
    // the list already has is kept.
    if (game::ListModelController* list = ListModelController.Get(); list && !list->source)
        list->source = catalogueSource;
    auto catalogue = catalogueSource->loadCatalogue ? catalogueSource->loadCatalogue() : std::nullopt;
    if (!catalogue) {
        // Nothing can be offered; the record on disk is left untouched for a fixed build.
        engine::Log().error("catalogue screen: the category list cannot be loaded; no categories are shown");
        return;
    }
    catalogue_ = std::move(*catalogue);
    assetCatergory = catalogue_.assetCatergory;
    // The record must match the catalogue before the next steps: ReadAheadTemplates looks up the
    // record of each configured category and passes over those without one.
    recordCreated = world().Get<ProgressRecord>().SetUp(catalogue_).created;
    PrefetchTilePictures(world(), catalogue_);
    ReadAheadTemplates();
    if (game::CatergoryManager* screen = CatergoryManager.Get()) screen->SetUp(assetCatergory);
    engine::Log().info("catalogue screen ready: {} categories, record {}", assetCatergory.Catergorys.size(),
                       recordCreated ? "created" : "loaded");
}

bool PopupChooseModelController::ReloadCatalogue(game::TypeCatergory changed) {
    // Covers a reload asked for before Start. If the first set-up happens here, the catalogue is
    // loaded a second time below.
    SetUp();
    if (!IsSelectionShowing() || !catalogueSource || !catalogueSource->loadCatalogue) return false;
    auto catalogue = catalogueSource->loadCatalogue();
    // The new catalogue is held in a local until it is known to be good, so a failed load leaves
    // the current catalogue, record and screens as they were.
    if (!catalogue) return false;
    catalogue_ = std::move(*catalogue);
    assetCatergory = catalogue_.assetCatergory;
    world().Get<ProgressRecord>().SetUp(catalogue_);
    PrefetchTilePictures(world(), catalogue_);
    if (game::CatergoryManager* screen = CatergoryManager.Get()) screen->SetUp(assetCatergory);
    game::ListModelController* list = ListModelController.Get();
    if (!list) return true;
    list->ForgetCategory(changed);
    ReadAheadTemplates();
    // Both conditions are needed: ShowCatergory hides the list without clearing TypeCatergory, so
    // the category alone does not tell whether its list is on show.
    if (list->gameObject().activeSelf() && TypeCatergory == changed) {
        if (catalogue_.configs.Contains(changed)) {
            InitModel(changed);
        } else {
            ShowCatergory();  // its last model went: the category is gone
        }
    }
    return true;
}

void PopupChooseModelController::ReadAheadTemplates() {
    game::ListModelController* list = ListModelController.Get();
    if (!list) return;
    for (const auto& [catergory, config] : catalogue_.configs) {
        // Find gives a pointer to a shared_ptr, so there are two ways to have no record: the
        // category is absent, or its entry is null. Either way the category is skipped here;
        // InitModel is where it gets logged.
        const std::shared_ptr<DataAllModel>* record = DataProgressModels().Catergorys.Find(catergory);
        if (record && *record) list->ReadAhead(catergory, config, **record);
    }
}

// Does not touch the category screen. A caller coming from there has to hide it, as OpenModel
// does.
void PopupChooseModelController::ShowListModel(game::TypeCatergory catergory) {
    if (game::ListModelController* list = ListModelController.Get()) list->Show();
    InitModel(catergory);
}

void PopupChooseModelController::InitModel(game::TypeCatergory catergory) {
    // Stored before any early return, so record lookups use the new category even when there is no
    // list to fill.
    TypeCatergory = catergory;
    game::ListModelController* list = ListModelController.Get();
    if (!list) return;
    const std::shared_ptr<DataAllModel>* record = DataProgressModels().Catergorys.Find(catergory);
    if (!record || !*record) {
        engine::Log().error("catalogue screen: category {} has no progress record", ToString(catergory));
        // The list is still called, with an empty config and record, so that it is not left
        // holding the previous category under the new one's name.
        list->InitModel(catergory, DataConfig{}, DataAllModel{});
        return;
    }
    list->InitModel(catergory, catalogue_.Config(catergory), **record);
}

bool PopupChooseModelController::OpenModel(game::TypeCatergory catergory, TypeModel model, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // Lets this be called before Start has run; the record lookup below needs the loaded
    // catalogue.
    SetUp();
    if (!IsSelectionShowing()) return fail("a model is being played");
    if (!DataProgressModels().FindModel(catergory, model)) return fail("the catalogue has no such model");
    if (game::CatergoryManager* screen = CatergoryManager.Get()) screen->Hide();
    ShowListModel(catergory);
    game::ListModelController* list = ListModelController.Get();
    if (!list || !list->OpenTile(model)) return fail("its tile is not in the list");
    GamePlayController* session = PopupGamePlay.Get();
    // Finding the tile does not prove that the model opened, since StartGamePlay can decline and
    // returns nothing. The session being active is the test. A failure at this point leaves the
    // category's list on show, with the category screen hidden.
    if (!session || !session->gameObject().activeSelf()) return fail("the model could not be opened");
    return true;
}

void PopupChooseModelController::ShowCatergory() {
    if (game::CatergoryManager* screen = CatergoryManager.Get()) screen->Show();
    if (game::ListModelController* list = ListModelController.Get()) list->Hide();
}

bool PopupChooseModelController::IsSelectionShowing() const { return gameObject().activeInHierarchy(); }

void PopupChooseModelController::StartGamePlay(TypeModel model, const AssetModel& pictures) {
    GamePlayController* session = PopupGamePlay.Get();
    // The lookup is made in the current category, so InitModel must have run for the model's own
    // category first; otherwise the model is not found and the error below is logged.
    const DataModel* data = FindModel(model);
    if (!session || !data) {
        engine::Log().error("catalogue screen: cannot open {} (no session or no record)", ToString(model));
        return;
    }
    // One session at a time: a repeated tap finds it already running.
    if (session->gameObject().activeSelf() || !IsSelectionShowing()) return;
    {
        // The braces end the span before this screen is hidden, so it covers just the activation
        // and set-up of the session.
        engine::FrameStats::Span span(world(), "session set-up");
        session->gameObject().SetActive(true);
        session->SetUpModel(*data, model, 0, pictures);
    }
    // Hiding this object is also what makes IsSelectionShowing false, which from here on turns
    // away OpenModel, ReloadCatalogue and further StartGamePlay calls.
    gameObject().SetActive(false);

    auto& store = world().Get<engine::SaveStore>();
    // The saved flag keeps the checkpoint to the first pick, while the pick_model_ event below is
    // sent for every model opened.
    if (!store.Load<bool>(SaveKeys::SelectItemFirst, SaveDefaults::SelectItemFirst)) {
        // Lost only to a power cut in the next moments, and then sent once more: not worth a
        // wait for the disk in the frame that opens the model.
        store.SaveSoon(SaveKeys::SelectItemFirst, true);
        Services::Of(world()).analytics().LogEventCheckPoint("checkpoint_pick_item");
    }
    Services::Of(world()).analytics().LogEvent("pick_model_" + std::string(ToString(model)));
}

const DataCatergory& PopupChooseModelController::DataProgressModels() const {
    return world().Get<ProgressRecord>().record();
}

const DataModel* PopupChooseModelController::FindModel(TypeModel model) const {
    return DataProgressModels().FindModel(TypeCatergory, model);
}

void PopupChooseModelController::SaveDataUser() { world().Get<ProgressRecord>().WriteNow(); }

void PopupChooseModelController::AddIdColorMaskFill(TypePart part, int id) {
    world().Get<ProgressRecord>().MarbleColoured(part, id);
}

void PopupChooseModelController::SetDataPartInModel(TypePart part) { world().Get<ProgressRecord>().PartShown(part); }

void PopupChooseModelController::SetUpDataModelWin() { world().Get<ProgressRecord>().ModelWon(); }

const DataModel* PopupChooseModelController::ResetDataModel() { return world().Get<ProgressRecord>().ResetModel(); }

void PopupChooseModelController::ResetUIListModel(TypeModel model) {
    if (game::ListModelController* list = ListModelController.Get()) list->RessetUIModel(model);
}

void PopupChooseModelController::UpdateUIModel(TypeModel model, float processFake) {
    const DataModel* m = FindModel(model);
    // A model neither started nor finished keeps its tile as it is, as does one with no record in
    // the current category.
    if (!m || !(m->IsDone || m->IsPlay)) return;
    if (game::ListModelController* list = ListModelController.Get())
        list->UpdateProcessModel(model, m->IsDone, processFake);
}

// Null when the category is absent and also when its entry holds no record. The pointer is
// borrowed: the record's shared_ptr keeps ownership.
const DataAllModel* PopupChooseModelController::GetDataAllModelInCatergory() const {
    const std::shared_ptr<DataAllModel>* all = DataProgressModels().Catergorys.Find(TypeCatergory);
    return all ? all->get() : nullptr;
}

void PopupChooseModelController::OnClickButtonBack() {
    engine::GameObject* welcome = world().Resolve(PopupWellCome);
    // Without a welcome screen to go to, leaving would show nothing at all.
    if (!welcome) return;
    ButtonFeedback::ClickSound(world());
    gameObject().SetActive(false);
    welcome->SetActive(true);
}

void PopupChooseModelController::ShowTipPanel() {
    ButtonFeedback::Click(world());
    if (engine::GameObject* tip = world().Resolve(popupTuT)) tip->SetActive(true);
}

void PopupChooseModelController::HideTipPanel() {
    ButtonFeedback::ClickSound(world());
    if (engine::GameObject* tip = world().Resolve(popupTuT)) tip->SetActive(false);
}

}  // namespace game
