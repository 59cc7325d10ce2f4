/*
 * Drives the widgets of one model tile through object ids. The setters resolve an id on each call
 * and skip a widget that no longer exists, and the matching queries report such a widget as not
 * shown. The fill and the pictures are also kept in members, so they can be read back without
 * asking the widgets.
 */
#include "game/selection/prefab_item_model.h"

#include <algorithm>

#include "engine/ui/long_press.h"
#include "game/selection/process_controller.h"
#include "game/ui/widget_sync.h"

namespace game {

void PrefabItemModel::SetActive(engine::ObjectId id, bool active) {
    if (engine::GameObject* go = world().Resolve(id)) go->SetActive(active);
}

bool PrefabItemModel::IsActive(engine::ObjectId id) const {
    engine::GameObject* go = world().Resolve(id);
    return go && go->activeSelf();
}

void PrefabItemModel::SetPictures(const AssetModel& pictures) {
    pictures_ = pictures;
    const std::string what = "the tile " + gameObject().name();
    SetImageSprite(world(), ImgIcon, pictures.SpriteModelFullColor, what + " (coloured picture)");
    SetImageSprite(world(), ImgIconDefault, pictures.SpriteModelDefault, what + " (uncoloured picture)");
}

void PrefabItemModel::SetIconFill(float fill) {
    // The clamped value is stored as well as drawn, so iconFill returns 1 after a call with 1.2.
    iconFill_ = std::clamp(fill, 0.0f, 1.0f);
    SetImageFill(world(), ImgIcon, iconFill_);
}

void PrefabItemModel::ShowIconDefault(bool show) { SetActive(ImgIconDefault, show); }

bool PrefabItemModel::iconDefaultShown() const { return IsActive(ImgIconDefault); }

void PrefabItemModel::ShowDone(bool done) { SetActive(ImgDone, done); }

bool PrefabItemModel::doneShown() const { return IsActive(ImgDone); }

void PrefabItemModel::ShowLock(bool locked, int price) {
    SetActive(ImgLock, locked);
    // Unlocking leaves the old price text alone, as it is hidden with the lock.
    if (locked) SetText(world(), txtPrice, std::to_string(price));
}

bool PrefabItemModel::lockShown() const { return IsActive(ImgLock); }

void PrefabItemModel::ResetUI() {
    ShowIconDefault(true);
    SetActive(ImgIcon, true);
    SetIconFill(0);
    ShowDone(false);
    if (auto* bar = ProcessController.Get()) bar->ResetUI();
}

void PrefabItemModel::OnClick() {
    // The release of a long press is no tap.
    if (engine::GameObject* button = world().Resolve(Button))
        if (auto* hold = button->GetComponent<engine::LongPress>(); hold && hold->TakeLongPressed()) return;
    // Reached also when the button has no LongPress component; a tile without an action ignores
    // the tap.
    if (onClick_) onClick_();
}

}  // namespace game
