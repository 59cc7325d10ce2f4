/*
 * Runs the unlock popup from opening to closing. Open activates the object and passes the model,
 * its tile and the price to SetUp, which fills the widgets and keeps those values for the buttons.
 * Both ways of paying go through ProgressRecord::Unlock, each with a callback that decides how the
 * save step runs: inside the wallet's Spend for coins, inside a plain store transaction after a
 * video. Success ends in Unlocked, which works from handles because the tile or the popup may be
 * gone by then.
 */
#include "game/selection/popup_un_lock.h"

#include <string>

#include "engine/log/log.h"
#include "engine/store/save_store.h"
#include "game/data/progress_record.h"
#include "game/gameplay/coin_wallet.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/selection/prefab_item_model.h"
#include "game/services/services.h"
#include "game/ui/button_feedback.h"
#include "game/ui/widget_sync.h"

namespace game {

namespace {

void SetShown(engine::World& world, engine::ObjectId id, bool shown) {
    if (engine::GameObject* go = world.Resolve(id)) go->SetActive(shown);
}

}  // namespace

void PopupUnLock::OnEnable() { SetShown(world(), EnoughCoin, true); }

void PopupUnLock::SetUp(int _coin, PrefabItemModel& prefabItemModel, TypeCatergory catergory, TypeModel typeModel) {
    coin = _coin;
    SetText(world(), txtCoin, std::to_string(coin));
    _prefabItemModel = &prefabItemModel;
    _typeCatergory = catergory;
    _typeModel = typeModel;
    SetText(world(), txtTitle, "Unlock " + ModelLabel(typeModel));
    SetImageSprite(world(), imgModel, prefabItemModel.pictures().SpriteModelFullColor, "the unlock popup's picture");
    // Only the hiding happens here, since OnEnable has already shown the hint. A balance equal to
    // the price is enough: 50 coins cover a price of 50, matching the check in
    // OnClickBtnUnLockByCoin.
    if (CoinWallet(world().Get<engine::SaveStore>()).Balance() >= coin) SetShown(world(), EnoughCoin, false);
}

void PopupUnLock::Open(int price, PrefabItemModel& tile, TypeCatergory catergory, TypeModel model) {
    // Activation comes first: in the reverse order OnEnable would bring EnoughCoin back after
    // SetUp had hidden it for a sufficient balance.
    gameObject().SetActive(true);
    SetUp(price, tile, catergory, model);
}

bool PopupUnLock::enoughCoinShown() const {
    engine::GameObject* go = world().Resolve(EnoughCoin);
    return go && go->activeSelf();
}

void PopupUnLock::OnClickBtnUnLockByCoin() {
    if (!IsShowing()) return;
    ButtonFeedback::ClickSound(world());
    auto& store = world().Get<engine::SaveStore>();
    CoinWallet wallet(store);
    // Checked again at the tap, because the balance may have changed since SetUp read it.
    if (wallet.Balance() < coin) {
        SetShown(world(), EnoughCoin, true);
        return;
    }
    const int price = coin;
    // Unlock hands its save step to the callback, and Spend runs that step together with the
    // charge. On false the tile keeps its lock and the popup stays open.
    const bool unlocked = world().Get<ProgressRecord>().Unlock(
        _typeCatergory, _typeModel, [&](const std::function<void(engine::SaveStore&)>& write) {
            return wallet.Spend(price, write);
        });
    if (!unlocked) {
        engine::Log().error("unlock: {} could not be saved; no coins were taken", ToString(_typeModel));
        Services::Of(world()).ads().ShowMessage("Could not unlock it: the game could not save. Try again.");
        return;
    }
    engine::Log().info("coins: -{} to unlock {}, balance {}", price, ToString(_typeModel), wallet.Balance());
    if (PopupChooseModelController* home = PopupChooseModelController::I()) home->UpdateCoinUI();
    Unlocked(engine::Handle<PopupUnLock>(this), _prefabItemModel, _typeCatergory, _typeModel);
}

void PopupUnLock::OnClickBtnUnLockByWatchAds() {
    if (!IsShowing()) return;
    ButtonFeedback::ClickSound(world());
    AdsService& ads = Services::Of(world()).ads();
    if (!ads.AdsRewardedRedy()) {
        ads.ShowMessage("No video is ready yet. Try again in a moment.");
        return;
    }
    // The answer may come late, twice or after the popup moved on: it carries its own model.
    engine::Handle<PopupUnLock> self(this);
    engine::Handle<PrefabItemModel> tile = _prefabItemModel;
    const TypeCatergory catergory = _typeCatergory;
    const TypeModel model = _typeModel;
    // The callback captures copies of the tile, category and model, so a later SetUp for another
    // model cannot redirect this reward.
    ads.ShowRewarded(
        [self, tile, catergory, model] {
            PopupUnLock* p = self.Get();
            if (!p) return;
            auto& store = p->world().Get<engine::SaveStore>();
            const bool unlocked = p->world().Get<ProgressRecord>().Unlock(
                catergory, model, [&](const std::function<void(engine::SaveStore&)>& write) {
                    // The batch lives until the callback returns, so everything write puts into
                    // the store belongs to one transaction.
                    auto batch = store.Transaction();
                    write(store);
                    return true;
                });
            if (!unlocked) {
                engine::Log().error("unlock: {} could not be saved after the video", ToString(model));
                return;
            }
            Unlocked(self, tile, catergory, model);
        },
        "unlock_model");
}

void PopupUnLock::OnClickBtnClose() {
    ButtonFeedback::ClickSound(world());
    Hide();
}

void PopupUnLock::Unlocked(engine::Handle<PopupUnLock> self, engine::Handle<PrefabItemModel> tile,
                           TypeCatergory catergory, TypeModel model) {
    if (PrefabItemModel* t = tile.Get()) t->ShowLock(false);
    // The popup may show another model by now. If a video was started for model A and the popup
    // then reopened for B, A's tile loses its lock while the popup stays open for B.
    PopupUnLock* p = self.Get();
    if (p && p->IsShowing() && p->_typeCatergory == catergory && p->_typeModel == model) p->Hide();
}

}  // namespace game
