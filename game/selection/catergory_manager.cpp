/*
 * Builds one button per entry of the catalogue's category data and turns a tap into a switch to
 * that category's model list. SetUp clears the earlier buttons, stores the data and hands over to
 * InitItemCatergory, which gives each button a closure that calls OnClickCatergory. OnEnable
 * stamps the time the screen came up, and TakesClicks measures against that stamp, so every tap
 * passes the settle check before the popup controller is asked to show a list.
 */
#include "game/selection/catergory_manager.h"

#include "engine/log/log.h"
#include "engine/store/save_store.h"
#include "game/data/key_save_manager.h"
#include "game/selection/item_catergory.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/ui/widget_sync.h"
#include "game/ui/button_feedback.h"

namespace game {

void CatergoryManager::SetUp(const AssetCatergory& data) {
    for (engine::Handle<ItemCatergory>& old : buttons_)
        if (ItemCatergory* item = old.Get()) {
            item->gameObject().SetActive(false);  // out of the layout and of name look-ups now
            world().Destroy(item->gameObject());
        }
    // The handles go together with their objects, so buttons() lists just the set built next.
    buttons_.clear();
    Data = data;
    InitItemCatergory();
}

void CatergoryManager::InitItemCatergory() {
    const bool tut = world().Get<engine::SaveStore>().Load<bool>(KeySaveManager::KeyTut, true);
    engine::Log().info("key tut InitItemCatergory: {}", tut ? "True" : "False");
    engine::GameObject* content = world().Resolve(transformsConten);
    // Both are needed: the content is the parent, and calling an empty std::function would throw.
    if (!content || !PrefabItemCatergory) {
        engine::Log().error("category screen: no content or button template");
        return;
    }
    for (const auto& [catergory, icon] : Data.Catergorys) {
        ItemCatergory& item = PrefabItemCatergory(world(), content->transform());
        item.transform().SetParent(&content->transform(), false);
        item.transform().SetAsLastSibling();
        item.gameObject().SetName(std::string(ToString(catergory)));
        item.ShowUI(icon, std::string(ToString(catergory)));
        // The closure holds a handle instead of a raw pointer, so a click after this component is
        // gone finds null and does nothing.
        engine::Handle<CatergoryManager> self(this);
        const TypeCatergory c = catergory;
        item.SetUpActionClick([self, c] {
            if (auto* s = self.Get()) s->OnClickCatergory(c);
        });
        buttons_.emplace_back(&item);
    }
}

// Unscaled time keeps the wait the same when the game clock is slowed or stopped. Shown at 10.0, a
// tap at 10.1 is refused and one at 10.3 is taken.
bool CatergoryManager::TakesClicks() const { return clock().unscaledTime() - shownAt_ >= kSettleSeconds; }

void CatergoryManager::OnClickCatergory(TypeCatergory catergory) {
    // A second tap in the same moment finds the screen already gone.
    if (!isActiveAndEnabled() || !TakesClicks()) return;
    ButtonFeedback::Click(world());
    // The list is asked for before this screen hides; with no controller the screen still hides.
    if (PopupChooseModelController* owner = PopupChooseModelController::I()) owner->ShowListModel(catergory);
    Hide();
}

void CatergoryManager::Show() {
    gameObject().SetActive(true);
    if (engine::GameObject* ui = world().Resolve(UI)) ui->SetActive(true);
}

void CatergoryManager::Hide() {
    gameObject().SetActive(false);
    if (engine::GameObject* ui = world().Resolve(UI)) ui->SetActive(false);
}

void CatergoryManager::OnEnable() { shownAt_ = clock().unscaledTime(); }

void CatergoryManager::OnDisable() { ScrollToTop(world(), myScrollRect); }

}  // namespace game
