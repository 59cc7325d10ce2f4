#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/ui/click_gate.h"
#include "game/data/catalogue.h"
#include "game/data/data_records.h"
#include "game/model/model_template.h"
#include "game/selection/catalogue_source.h"
#include "game/selection/template_prefetch.h"

namespace game {

class PrefabItemModel;

// The models of one category as tiles in a vertical scroll view, in catalogue order, padded
// with coming-soon placeholders to eight entries, with a native-ad slot after every second
// entry. A category's tiles are built the first time it is opened and re-shown afterwards.
class ListModelController : public engine::Component, public engine::IClickGate {
public:
    // Its buttons take no click in the first moment after it appears.
    bool TakesClicks() const override;
    // Builds one tile (the tile template); the list parents it under the content.
    using TileFactory = std::function<PrefabItemModel&(engine::World&, engine::Transform& content)>;
    // Builds one more placeholder or ad slot when the list runs out of them.
    using EntryFactory = std::function<engine::GameObject&(engine::World&, engine::Transform& content)>;

    static constexpr int kMinEntries = 8;
    // A tap this soon after the list appeared is the tail of the tap that brought it up (a
    // quick double tap), not a choice: it is ignored.
    static constexpr double kSettleSeconds = 0.2;

    // --- scene
    TileFactory prefabBgIcon;
    engine::ObjectId transformsConten;
    std::vector<engine::ObjectId> ListPrefabCommingSun;
    std::vector<engine::ObjectId> ListPrefabAdsnative;
    EntryFactory commingSunFactory;
    EntryFactory adsNativeFactory;
    engine::ObjectId UI;
    engine::ObjectId BtnBack;
    engine::ObjectId myScrollRect;
    engine::ObjectId txtTitle;  // the category's name over the list
    std::shared_ptr<const CatalogueSource> source;
    // Runs on each tile as it is built (a category's own gestures on its tiles).
    std::function<void(TypeCatergory, TypeModel, PrefabItemModel&)> onTileBuilt;
    // Asked before a player's tap opens a model; true when it took the tap instead (a
    // locked model's unlock popup, a finished model's reset popup).
    std::function<bool(TypeCatergory, TypeModel, PrefabItemModel&)> tileGate;

    // --- state
    std::map<TypeCatergory, OrderedMap<TypeModel, engine::Handle<PrefabItemModel>>> ListPrefabAll;
    std::map<TypeModel, std::shared_ptr<const ModelTemplate>> AssetModels;
    TypeCatergory _typeCatergory = TypeCatergory::None;
    int index = -1;
    int indexPrefabAdsnative = 0;

    void Show();
    void Hide();
    // Builds the category's tiles the first time, re-shows them afterwards; places the
    // placeholders and ad slots.
    void InitModel(TypeCatergory catergory, const DataConfig& config, const DataAllModel& record);
    // Drops the category's tiles and loaded templates, so the next InitModel builds them from
    // the catalogue as it is then (models that came or went while the game ran).
    void ForgetCategory(TypeCatergory catergory);
    void SetActiveListModel(TypeCatergory catergory, bool isActive, bool isShowAdsNative);
    void ShowAdsNative(engine::GameObject& entry);
    // One fresh part entry per part of the model's loaded template, in part order.
    PartRecords InitializeDataModel(TypeModel model);
    // The part types of the model's loaded template, in part order (none when not loaded).
    std::vector<TypePart> PartTypesOf(TypeModel model) const;
    void UpdateProcessModel(TypeModel model, bool isDone, float processFake, float ignored = 0);
    void RessetUIModel(TypeModel model);
    // The list's back button: the tiles hide and the category screen comes back.
    void OnClickBack();
    // Opens the model of a tile of the category on show, as a tap does but at once (scripts).
    bool OpenTile(TypeModel model);
    // The list has been up long enough to take taps.
    bool Settled() const;

    // The tile of the model in the category on show, or null.
    PrefabItemModel* Tile(TypeModel model) const;
    PrefabItemModel* Tile(TypeCatergory catergory, TypeModel model) const;
    // Loads the model's template once (taking it from the background read when one was
    // started) and registers it with the object pool; null (logged) when it cannot be loaded.
    std::shared_ptr<const ModelTemplate> EnsureTemplate(TypeCatergory catergory, TypeModel model);
    // Starts background reads of the category's models that can be opened at once (shipped,
    // not locked, not loaded yet), so a first open finds its template and trees made even when
    // the list has only just come up.
    void ReadAhead(TypeCatergory catergory, const DataConfig& config, const DataAllModel& record);
    // The children of the content that are shown, in order (tiles, placeholders, ad slots).
    std::vector<engine::GameObject*> VisibleEntries() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnTileTap(TypeModel model, const AssetModel& pictures, bool byPlayer);
    void RefreshTileFromRecord(PrefabItemModel& tile, const DataModel* record, const ModelEconomy& economy);
    engine::Transform* Content() const;
    engine::GameObject* EntryAt(std::vector<engine::ObjectId>& list, size_t i, const EntryFactory& make);
    void SetObjectActive(engine::ObjectId id, bool active);
    // Starts background reads of the templates of the category's tiles not loaded yet.
    void PrefetchTemplates(TypeCatergory catergory);
    // Reads the template and makes its parts' ray-cast trees, on the prefetch's worker.
    TemplatePrefetch::Loader ReadAndPrepare() const;

    double shownAt_ = -1e9;
    std::map<TypeModel, AssetModel> pictures_;  // of the tiles built, for OpenTile
    TemplatePrefetch prefetch_;
};

}  // namespace game
