#pragma once
#include "engine/core/component.h"
#include "engine/core/world.h"
#include "game/data/type_catergory.h"
#include "game/data/type_model.h"

namespace game {

class PrefabItemModel;

// Unlocks a priced model, for its price in coins or for a rewarded video watched to the end.
// The coins and the cleared lock are written in one transaction, so a kill between them is
// impossible; a video that answers twice, late or after the coins paid unlocks once and
// charges nothing. Too few coins says so and takes nothing.
class PopupUnLock : public engine::Component {
public:
    // --- scene
    engine::ObjectId btnUnLockByCoin;
    engine::ObjectId btnUnLockByWatchAds;
    engine::ObjectId btnClose;
    engine::ObjectId txtCoin;     // the price
    engine::ObjectId EnoughCoin;  // shown while the balance does not cover the price
    engine::ObjectId txtTitle;    // the model's name
    engine::ObjectId imgModel;    // the model's coloured picture

    // --- state
    int coin = 0;
    engine::Handle<PrefabItemModel> _prefabItemModel;
    TypeModel _typeModel = TypeModel::None;
    TypeCatergory _typeCatergory = TypeCatergory::None;

    // Prepares the popup for one model and price (after it is enabled, which shows EnoughCoin).
    void SetUp(int _coin, PrefabItemModel& prefabItemModel, TypeCatergory catergory, TypeModel typeModel);
    // Shows the popup for the tile's model.
    void Open(int price, PrefabItemModel& tile, TypeCatergory catergory, TypeModel model);
    bool IsShowing() const { return gameObject().activeSelf(); }
    bool enoughCoinShown() const;

    void OnClickBtnUnLockByCoin();
    void OnClickBtnUnLockByWatchAds();
    void OnClickBtnClose();

protected:
    void OnEnable() override;

private:
    // The model is unlocked: its tile loses the lock, and the popup goes when it shows it.
    static void Unlocked(engine::Handle<PopupUnLock> self, engine::Handle<PrefabItemModel> tile,
                         TypeCatergory catergory, TypeModel model);
    void Hide() { gameObject().SetActive(false); }
};

}  // namespace game
