/*
 * Shows one category's models as tiles, mixes in placeholders and ad slots, and opens the tapped
 * model. InitModel builds or re-shows the tiles, keyed by category and then model, and starts
 * background template reads; a tap runs through OnTileTap, which checks timing and the gate, gets
 * the template from EnsureTemplate, opens the progress record and starts play. The member
 * AssetModels caches loaded templates, while the catalogue's field of the same name holds
 * pictures. The category on show decides which tile the calls taking just a model refer to.
 */
#include "game/selection/list_model_controller.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/time/frame_stats.h"
#include "game/data/progress_record.h"
#include "game/data/catalogue_paths.h"
#include "game/data/data_asset.h"
#include "game/data/model_lock.h"
#include "game/data/record_setup.h"
#include "game/model/model_factory.h"
#include "game/model/model_spheres.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/selection/prefab_item_model.h"
#include "game/selection/process_controller.h"
#include "game/ui/widget_sync.h"
#include "game/ui/button_feedback.h"

namespace game {

void ListModelController::Show() {
    SetObjectActive(UI, true);
    gameObject().SetActive(true);
}

void ListModelController::Hide() {
    SetObjectActive(UI, false);
    gameObject().SetActive(false);
}

engine::Transform* ListModelController::Content() const {
    engine::GameObject* go = world().Resolve(transformsConten);
    return go ? &go->transform() : nullptr;
}

void ListModelController::SetObjectActive(engine::ObjectId id, bool active) {
    if (engine::GameObject* go = world().Resolve(id)) go->SetActive(active);
}

// Returns the i-th reusable entry, making new ones up to that position when there is a factory.
// New entries start inactive and the caller switches them on. The result is null when the list is
// too short and cannot grow, or when the stored object no longer exists.
engine::GameObject* ListModelController::EntryAt(std::vector<engine::ObjectId>& list, size_t i,
                                                 const EntryFactory& make) {
    engine::Transform* content = Content();
    // A list shorter than the category needs grows instead of running past its end.
    while (list.size() <= i && make && content) {
        engine::GameObject& made = make(world(), *content);
        made.SetActive(false);
        list.push_back(made.id());
    }
    return i < list.size() ? world().Resolve(list[i]) : nullptr;
}

void ListModelController::ForgetCategory(TypeCatergory catergory) {
    // Reads started while the catalogue was up hold the category's models as they were then.
    prefetch_.Forget(catergory);
    auto tiles = ListPrefabAll.find(catergory);
    if (tiles == ListPrefabAll.end()) return;
    for (auto& [model, handle] : tiles->second) {
        // The cached template goes with the tile, so the next EnsureTemplate reads it again
        // instead of returning the old one.
        AssetModels.erase(model);
        if (PrefabItemModel* tile = handle.Get()) {
            tile->gameObject().SetActive(false);  // out of the layout and of name look-ups now
            world().Destroy(tile->gameObject());
        }
    }
    ListPrefabAll.erase(tiles);
}

void ListModelController::InitModel(TypeCatergory catergory, const DataConfig& config, const DataAllModel& record) {
    engine::Transform* content = Content();
    if (!content) {
        engine::Log().error("model list: no content object to hold the tiles");
        return;
    }
    // ShowAdsNative counts entries from here on, tiles first and placeholders after them, so both
    // counters must restart before the first entry is placed.
    index = 0;
    indexPrefabAdsnative = 0;
    // Placeholders and ad slots are shared by all categories. They are hidden and moved to the
    // front, so the tiles keep their order behind them and each one used is moved to its place
    // again.
    for (engine::ObjectId id : ListPrefabCommingSun) {
        if (engine::GameObject* go = world().Resolve(id)) {
            go->SetActive(false);
            go->transform().SetSiblingIndex(0);
        }
    }
    for (engine::ObjectId id : ListPrefabAdsnative) {
        if (engine::GameObject* go = world().Resolve(id)) {
            go->SetActive(false);
            go->transform().SetSiblingIndex(0);
        }
    }
    _typeCatergory = catergory;
    SetText(world(), txtTitle, CatergoryLabel(catergory));

    bool builtBefore = false;
    int shown = 0;
    for (const auto& [model, pictures] : config.AssetModels) {
        auto existing = ListPrefabAll.find(catergory);
        // One model with a tile is enough to treat the whole category as built: the loop stops and
        // the existing tiles are re-shown. A changed catalogue therefore needs ForgetCategory
        // first.
        if (existing != ListPrefabAll.end() && existing->second.Contains(model)) {
            // The re-show below counts the tiles again from the first.
            index = 0;
            builtBefore = true;
            break;
        }
        // A model whose template is not shipped cannot be played: it gets no tile.
        if (!AssetModels.count(model) && source && source->hasTemplate && !source->hasTemplate(catergory, model)) {
            engine::Log().error("model list: no template at '{}'; {} is left out of the list",
                                CataloguePaths::ModelTemplate(catergory, model), ToString(model));
            continue;
        }
        if (!prefabBgIcon) {
            engine::Log().error("model list: no tile template");
            return;
        }
        PrefabItemModel& tile = prefabBgIcon(world(), *content);
        tile.transform().SetParent(content, false);
        tile.transform().SetAsLastSibling();
        tile.gameObject().SetName(std::string(ToString(model)));
        SetText(world(), tile.txtName, ModelLabel(model));
        ListPrefabAll[catergory].Set(model, engine::Handle<PrefabItemModel>(&tile));
        ++shown;

        // The count includes this tile, so a slot follows the second, fourth and later even
        // entries, and models left out above do not shift it.
        ShowAdsNative(tile.gameObject());

        // RefreshTileFromRecord adds to the icon's fill, so it has to start from zero.
        tile.SetIconFill(0);
        if (auto* bar = tile.ProcessController.Get()) bar->FillAmount = 0;
        tile.SetPictures(pictures);

        // A model without a record gives null, which still sets the lock from the economy.
        const std::shared_ptr<DataModel>* data = record.DataAll.Find(model);
        RefreshTileFromRecord(tile, data ? data->get() : nullptr, config.EconomyOf(model));

        engine::Handle<ListModelController> self(this);
        const TypeModel m = model;
        // The click outlives this call, so it keeps its own copy of the pictures and not a
        // reference into the catalogue.
        const AssetModel pics = pictures;
        tile.SetOnClick([self, m, pics] {
            if (auto* s = self.Get()) s->OnTileTap(m, pics, true);
        });
        pictures_[model] = pictures;
        if (onTileBuilt) onTileBuilt(catergory, model, tile);
    }

    // On a first build the loop has already placed the ad slots; asking for them again would count
    // each tile twice. On a re-show they are placed here.
    SetActiveListModel(catergory, true, builtBefore);

    // Padding counts the entries the category shows, so a model left out still leaves the
    // list at eight entries.
    if (builtBefore) {
        auto it = ListPrefabAll.find(catergory);
        shown = it == ListPrefabAll.end() ? 0 : int(it->second.size());
    }
    // Five tiles get three placeholders, which count as entries six to eight, so the ad slots land
    // after entries two, four, six and eight.
    if (shown < kMinEntries) {
        for (int i = 0; i < kMinEntries - shown; ++i) {
            engine::GameObject* placeholder = EntryAt(ListPrefabCommingSun, size_t(i), commingSunFactory);
            // Without a factory or a usable object the list simply stays shorter.
            if (!placeholder) break;
            placeholder->SetActive(true);
            placeholder->transform().SetAsLastSibling();
            ShowAdsNative(*placeholder);
        }
    }
    PrefetchTemplates(catergory);
}

void ListModelController::PrefetchTemplates(TypeCatergory catergory) {
    auto tiles = ListPrefabAll.find(catergory);
    if (tiles == ListPrefabAll.end() || !source || !source->loadTemplate) return;
    for (const auto& [model, handle] : tiles->second)
        if (!AssetModels.count(model)) prefetch_.Start(catergory, model, ReadAndPrepare());
}

// Works from the catalogue and the records instead of from tiles, so it can run before InitModel
// has built any. Unlike PrefetchTemplates it passes over locked models.
void ListModelController::ReadAhead(TypeCatergory catergory, const DataConfig& config, const DataAllModel& record) {
    if (!source || !source->loadTemplate) return;
    for (const auto& [model, pictures] : config.AssetModels) {
        if (AssetModels.count(model)) continue;
        if (source->hasTemplate && !source->hasTemplate(catergory, model)) continue;
        const std::shared_ptr<DataModel>* data = record.DataAll.Find(model);
        if (IsModelLocked(data ? data->get() : nullptr, config.EconomyOf(model))) continue;
        prefetch_.Start(catergory, model, ReadAndPrepare());
    }
}

// The returned loader captures copies of the load function and the radius, so the worker never
// touches this component. The caller must have checked that source and its loadTemplate are set.
TemplatePrefetch::Loader ListModelController::ReadAndPrepare() const {
    // The radius instances are built with (BuildModelInstance), read here on the game thread.
    std::optional<float> radius;
    if (DataAsset* asset = DataAsset::I(); asset && asset->loaded()) radius = asset->MeshDefault;
    return [load = source->loadTemplate, radius](TypeCatergory c, TypeModel m) -> std::optional<ModelTemplate> {
        std::optional<ModelTemplate> t = load(c, m);
        // With no loaded data asset the template's own marble radius is used.
        if (t) t->spheres = PrepareModelSpheres(*t, radius.value_or(t->marbleRadius));
        return t;
    };
}

void ListModelController::RefreshTileFromRecord(PrefabItemModel& tile, const DataModel* data,
                                                const ModelEconomy& economy) {
    ProcessController* bar = tile.ProcessController.Get();
    // The lock is set before the null check because a model that was never played can be locked
    // too.
    tile.ShowLock(IsModelLocked(data, economy), economy.price);
    if (!data) return;
    if (data->IsPlay && !data->IsDone) {
        const size_t parts = data->DataPartTheModel.size();
        // Leaves before the division below when the record has no part entries yet.
        if (parts == 0) return;
        // With five parts of which three are shown, a part is worth 0.2, two count as finished and
        // the icon is filled to 0.4. With none shown, finished is -1 and nothing is added.
        tile.progressPercentageOfAPart = 1.0f / float(parts);
        int shownParts = 0;
        for (const auto& [type, part] : data->DataPartTheModel)
            if (part && part->IsShow) ++shownParts;
        // The part in progress is shown too: the finished ones are one fewer.
        const int finished = shownParts - 1;
        for (int i = 0; i < finished; ++i)
            if (bar) bar->UpdateProcess(tile.progressPercentageOfAPart);
        if (finished > 0) tile.SetIconFill(tile.iconFill() + tile.progressPercentageOfAPart * float(finished));
    } else if (data->IsDone) {
        tile.ShowIconDefault(false);
        tile.SetIconFill(1);
        if (bar) bar->UpdateProcess(100);
    }
    tile.ShowDone(data->IsDone);
}

// Shows or hides every living tile of a category. Asking for ad slots also advances the entry
// count, so that is done just when re-showing a built list, after the counters were reset.
void ListModelController::SetActiveListModel(TypeCatergory catergory, bool isActive, bool isShowAdsNative) {
    auto it = ListPrefabAll.find(catergory);
    if (it == ListPrefabAll.end()) return;
    for (auto& [model, handle] : it->second) {
        PrefabItemModel* tile = handle.Get();
        if (!tile) continue;
        tile->gameObject().SetActive(isActive);
        if (isShowAdsNative) ShowAdsNative(tile->gameObject());
    }
}

void ListModelController::ShowAdsNative(engine::GameObject& entry) {
    ++index;
    if (index < 1 || index % 2 != 0) return;
    engine::GameObject* slot = EntryAt(ListPrefabAdsnative, size_t(indexPrefabAdsnative), adsNativeFactory);
    // The slot counter has not moved yet, so a failed attempt uses up no slot.
    if (!slot) return;
    slot->SetActive(true);
    // The slot sits before the entry, so taking the entry's index puts it right after it.
    if (slot->transform().parent() != entry.transform().parent())
        slot->transform().SetParent(entry.transform().parent(), false);
    const int e = entry.transform().GetSiblingIndex();
    const int s = slot->transform().GetSiblingIndex();
    // A slot made on demand sits after the entry; it goes right behind it all the same.
    slot->transform().SetSiblingIndex(s < e ? e : e + 1);
    ++indexPrefabAdsnative;
}

// Reads the cache and loads nothing, so EnsureTemplate must have succeeded for the model first.
std::vector<TypePart> ListModelController::PartTypesOf(TypeModel model) const {
    std::vector<TypePart> types;
    auto it = AssetModels.find(model);
    if (it == AssetModels.end() || !it->second) {
        engine::Log().error("model list: {} has no loaded template to take its parts from", ToString(model));
        return types;
    }
    for (int t : it->second->PartTypes()) types.push_back(static_cast<TypePart>(t));
    return types;
}

PartRecords ListModelController::InitializeDataModel(TypeModel model) {
    // The namespace is spelled out because this member hides the free function of the same name.
    return game::InitializeDataModel(PartTypesOf(model));
}

// The cache is asked first, then the background read, and the last resort is a load on the spot,
// which holds up the calling thread. A failure is not cached, so a later tap tries again.
std::shared_ptr<const ModelTemplate> ListModelController::EnsureTemplate(TypeCatergory catergory, TypeModel model) {
    auto it = AssetModels.find(model);
    if (it != AssetModels.end()) return it->second;
    engine::FrameStats::Span span(world(), "template load");
    std::optional<ModelTemplate> loaded;
    if (auto fetched = prefetch_.Take(catergory, model))
        loaded = std::move(*fetched);
    else if (source && source->loadTemplate)
        loaded = source->loadTemplate(catergory, model);
    if (!loaded) {
        engine::Log().error("model list: the template '{}' cannot be loaded; {} stays closed",
                            CataloguePaths::ModelTemplate(catergory, model), ToString(model));
        return nullptr;
    }
    auto shared = std::make_shared<const ModelTemplate>(std::move(*loaded));
    // The cache and the registration share one template object, and both happen once per load.
    AssetModels[model] = shared;
    RegisterModelTemplate(world(), model, shared);
    return shared;
}

bool ListModelController::Settled() const { return clock().unscaledTime() - shownAt_ >= kSettleSeconds; }

bool ListModelController::TakesClicks() const { return Settled(); }

bool ListModelController::OpenTile(TypeModel model) {
    auto it = pictures_.find(model);
    // Pictures stay behind when ForgetCategory drops the tiles, so a living tile in the category
    // on show is required as well.
    if (it == pictures_.end() || !Tile(model)) return false;
    OnTileTap(model, it->second, false);
    return true;
}

// Opens a model for a tap or for OpenTile. A script's call skips the settle time and the gate but
// still needs the selection screen showing and this list active.
void ListModelController::OnTileTap(TypeModel model, const AssetModel& pictures, bool byPlayer) {
    PopupChooseModelController* owner = PopupChooseModelController::I();
    // A second tap that arrives after the first opened the model finds the screen hidden.
    if (!owner || !owner->IsSelectionShowing() || !isActiveAndEnabled()) return;
    if (byPlayer && !Settled()) return;
    engine::FrameStats::Span span(world(), "model open");
    ButtonFeedback::Click(world());
    // The gate comes before the template load, so a tap it takes over costs no read.
    if (PrefabItemModel* tile = Tile(model); byPlayer && tile && tileGate && tileGate(_typeCatergory, model, *tile))
        return;

    // Must come before OpenModel, whose part types are taken from the cached template.
    if (!EnsureTemplate(_typeCatergory, model)) return;
    // Its part entries are filled (and written) on the model's first opening.
    const DataModel* data = world().Get<ProgressRecord>().OpenModel(_typeCatergory, model, PartTypesOf(model));
    if (!data) {
        engine::Log().error("model list: no progress record for {}", ToString(model));
        return;
    }
    // The record may just have got its part entries, so the worth of one part is worked out anew.
    if (PrefabItemModel* tile = Tile(model); tile && !data->DataPartTheModel.empty())
        tile->progressPercentageOfAPart = 1.0f / float(data->DataPartTheModel.size());
    owner->StartGamePlay(model, pictures);
}

PrefabItemModel* ListModelController::Tile(TypeModel model) const { return Tile(_typeCatergory, model); }

// Null when the category has no tiles yet, the model was left out of it, or the tile object has
// been destroyed.
PrefabItemModel* ListModelController::Tile(TypeCatergory catergory, TypeModel model) const {
    auto it = ListPrefabAll.find(catergory);
    if (it == ListPrefabAll.end()) return nullptr;
    const auto* handle = it->second.Find(model);
    return handle ? handle->Get() : nullptr;
}

// Takes the total progress, not a step. A model without a tile in the category on show is ignored.
void ListModelController::UpdateProcessModel(TypeModel model, bool isDone, float processFake, float) {
    PrefabItemModel* tile = Tile(model);
    if (!tile) return;
    ProcessController* bar = tile->ProcessController.Get();
    if (isDone) {
        if (bar) bar->UpdateProcess(1);
        tile->ShowIconDefault(false);
        tile->SetIconFill(1);
    } else {
        if (bar) {
            // The bar is emptied first so that earlier progress does not count towards the new
            // total.
            bar->FillAmount = 0;
            bar->UpdateProcess(processFake);
        }
        tile->SetIconFill(processFake);
    }
    tile->ShowDone(isDone);
}

void ListModelController::RessetUIModel(TypeModel model) {
    if (PrefabItemModel* tile = Tile(model)) tile->ResetUI();
}

void ListModelController::OnClickBack() {
    // The settle time also covers this button, so a double tap on a category does not lead
    // straight back.
    if (!isActiveAndEnabled() || !Settled()) return;
    ButtonFeedback::Click(world());
    SetActiveListModel(_typeCatergory, false, false);
    if (PopupChooseModelController* owner = PopupChooseModelController::I()) owner->ShowCatergory();
    Hide();
}

std::vector<engine::GameObject*> ListModelController::VisibleEntries() const {
    std::vector<engine::GameObject*> out;
    engine::Transform* content = Content();
    if (!content) return out;
    // Tests each child's own active flag, which does not depend on whether its parents are shown.
    for (engine::Transform* child : content->children())
        if (child->gameObject().activeSelf()) out.push_back(&child->gameObject());
    return out;
}

void ListModelController::OnEnable() { shownAt_ = clock().unscaledTime(); }

void ListModelController::OnDisable() {
    ScrollToTop(world(), myScrollRect);
    // InitModel hides shared placeholders and slots but not another category's tiles; hiding them
    // here, however the list was closed, keeps two categories from mixing.
    SetActiveListModel(_typeCatergory, false, false);
}

}  // namespace game
