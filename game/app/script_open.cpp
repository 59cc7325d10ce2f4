/*
 * Works out the one tap that brings the player closer to a given model. NextOpenStep tests the
 * screens in a fixed order: loading scene, welcome screen, running session, popups, model list,
 * categories. The first one that applies decides the answer, so the order of the checks matters.
 * Nothing is remembered between calls: the caller taps, waits and asks again. From the welcome
 * screen the answers are typically the play button, the category, the tile and then Opened.
 */
#include "game/app/script_open.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/app/popup_well_come.h"
#include "game/gameplay/game_play_controller.h"
#include "game/model/model_controller.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/loading_scene.h"
#include "game/selection/catergory_manager.h"
#include "game/selection/item_catergory.h"
#include "game/selection/list_model_controller.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/selection/popup_reset_data_model.h"
#include "game/selection/popup_un_lock.h"
#include "game/selection/prefab_item_model.h"
#include "game/ui/popup_ui_game_play.h"

namespace game {

namespace {

// An id that no longer resolves counts as not shown, so callers need no separate null check.
bool Shown(engine::World& world, engine::ObjectId id) {
    engine::GameObject* go = world.Resolve(id);
    return go && go->activeInHierarchy();
}

OpenStep Step(OpenStep::Kind kind, std::string what, engine::ObjectId button = {}) {
    return OpenStep{kind, button, std::move(what)};
}

// The first shown object of that name with a button, depth first.
engine::GameObject* FindShownButton(engine::GameObject& root, const std::string& name) {
    // An inactive object hides its whole subtree, so the search can stop here without looking at
    // the children.
    if (!root.activeInHierarchy()) return nullptr;
    if (root.name() == name && root.GetComponent<engine::Button>()) return &root;
    for (engine::Transform* child : root.transform().children()) {
        if (auto* found = FindShownButton(child->gameObject(), name)) return found;
    }
    return nullptr;
}

}  // namespace

// Returns an empty id when there is no game scene, no active session or no HUD, and also when no
// back button is visible; callers test the id before using it.
engine::ObjectId LeaveModelButton(engine::World& world) {
    const GameSceneObjects* scene = FindGameScene(world);
    GamePlayController* session = scene ? scene->session.Get() : nullptr;
    PopupUIGamePlay* hud = scene ? scene->hud.Get() : nullptr;
    if (!session || !session->gameObject().activeSelf() || !hud) return {};
    // The play view and the finished-model view each have their own.
    if (Shown(world, hud->BtnBack)) return hud->BtnBack;
    // Reached when the HUD's own BtnBack is hidden or unset. The search goes by object name, so
    // another view's back button must also be called "BtnBack" to be found.
    engine::GameObject* other = FindShownButton(hud->gameObject(), "BtnBack");
    return other ? other->id() : engine::ObjectId{};
}

OpenStep NextOpenStep(engine::World& world, const std::string& category, const std::string& model) {
    using Kind = OpenStep::Kind;
    // Comes ahead of the scene lookups, so a game that is still loading is reported as a wait and
    // not as missing content.
    if (world.activeScene() == kLoadingSceneIndex) return Step(Kind::Refused, "the loading screen is still up (wait)");
    const GameSceneObjects* scene = FindGameScene(world);
    const GameSceneSource* source = FindGameSceneSource(world);
    if (!scene || !source) return Step(Kind::Refused, "the game has no content to play (see the log)");
    // The reference is parsed from "category/model" and checked before any screen, so a mistyped
    // name is reported at once and causes no taps.
    auto ref = ParseModelRef(source->catalogue, category + "/" + model);
    if (!ref) {
        std::string names;
        for (const auto& n : ModelRefNames(source->catalogue)) names += (names.empty() ? "" : ", ") + n;
        return Step(Kind::UnknownModel, "no such model (the catalogue has " + names + ")");
    }

    if (PopupWellCome* welcome = scene->welcome.Get(); welcome && welcome->isActiveAndEnabled()) {
        // Both conditions must clear: loading has finished and the button is really visible.
        // Otherwise a tap would be suggested on something the player cannot press yet.
        if (welcome->loading() || !Shown(world, welcome->btnPlay))
            return Step(Kind::Refused, "the welcome screen is still loading (wait)");
        return Step(Kind::Tap, "the welcome screen's play button", welcome->btnPlay);
    }

    GamePlayController* session = scene->session.Get();
    // An active session always returns from this block, so the list checks below run only when no
    // model is being played.
    if (session && session->gameObject().activeSelf()) {
        ModelController* playing = session->model.Get();
        // With no model set yet, or a different one, this falls through to leaving the session by
        // its back button.
        if (playing && playing->type == ref->model) return Step(Kind::Opened, "");
        engine::ObjectId back = LeaveModelButton(world);
        if (!back) return Step(Kind::Refused, "another model is being played and no back button is shown");
        return Step(Kind::Tap, "the back button", back);
    }

    PopupChooseModelController* home = scene->selection.Get();
    if (!home || !home->isActiveAndEnabled()) return Step(Kind::Refused, "the model list is not shown");
    // A popup over the list first: the model's own leads on (a finished one is opened as it
    // is) or stops (a locked one), another's is closed.
    if (const PopupResetDataModel* reset = world.FindObjectOfType<PopupResetDataModel>()) {
        if (reset->_typeCatergory == ref->catergory && reset->_typeModel == ref->model)
            return Step(Kind::Tap, "the finished model's \"Look at it\" button", reset->btnWatchModel);
        // Closing the other model's popup uncovers the list; the next call then carries on from
        // there.
        return Step(Kind::Tap, "the close button of another model's popup", reset->btnClose);
    }
    // A locked model ends in Refused, since spending coins or watching a video is left to the
    // player. The reason gives the price.
    if (const PopupUnLock* unlock = world.FindObjectOfType<PopupUnLock>()) {
        if (unlock->_typeCatergory == ref->catergory && unlock->_typeModel == ref->model)
            return Step(Kind::Refused, "it is locked; its unlock popup asks " + std::to_string(unlock->coin) +
                                           " coins or a video");
        return Step(Kind::Tap, "the close button of another model's popup", unlock->btnClose);
    }
    CatergoryManager* categories = home->CatergoryManager.Get();
    ListModelController* list = home->ListModelController.Get();
    // Tested before the categories, so an enabled model list decides the step even if the category
    // screen is enabled too.
    if (list && list->isActiveAndEnabled()) {
        // With another category's list open, the way leads back first: this call gives the back
        // button, and a later one finds the category buttons and picks the right one.
        if (home->TypeCatergory != ref->catergory) {
            if (!Shown(world, list->BtnBack)) return Step(Kind::Refused, "the list of another category shows no back button");
            return Step(Kind::Tap, "the list's back button", list->BtnBack);
        }
        PrefabItemModel* tile = list->Tile(ref->catergory, ref->model);
        if (!tile) return Step(Kind::Refused, "the list has no tile for it");
        return Step(Kind::Tap, "the " + model + " tile", tile->Button);
    }
    if (categories && categories->isActiveAndEnabled()) {
        for (const auto& h : categories->buttons()) {
            ItemCatergory* item = h.Get();
            // Buttons are matched by object name against ToString of the category, so renaming
            // those objects breaks this step. Handles that no longer resolve are skipped.
            if (item && item->gameObject().name() == ToString(ref->catergory)) {
                return Step(Kind::Tap, "the " + category + " category", item->btnOnClick);
            }
        }
        return Step(Kind::Refused, "no button for the " + category + " category");
    }
    return Step(Kind::Refused, "neither the categories nor a model list is shown");
}

}  // namespace game
