/*
 * Closes the tips popup from any of its pages, whichever root holds it.
 */
#include "game/ui/item_tut.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/ui/popup_ui_game_play.h"

namespace game {

void ItemTuT::OnClickClose() {
    engine::Transform* t = &transform();
    // Climbs at most three parents to the popup's root and stops early when there is no parent; a
    // different nesting of the close component needs another count.
    for (int i = 0; i < 3 && t->parent(); ++i) t = t->parent();
    engine::GameObject& root = t->gameObject();
    if (auto* hud = root.GetComponentInParent<PopupUIGamePlay>(); hud && hud->popupTuT == root.id()) {
        hud->HidePopupTuT();
        return;
    }
    root.SetActive(false);
}

}  // namespace game
