/*
 * Lets the player delete an imported model by holding its tile and confirming. BuildModelRemoval
 * creates a hidden dialog and hooks into the tile list; a long press calls Ask, which stores the
 * name and shows the dialog, and the two buttons lead to Confirm or Cancel. The stored name is the
 * only link between question and answer, so it is cleared whenever the dialog closes. Objects are
 * reached through ids and handles that are checked at each use, since they may be gone by then.
 */
#include "game/my_models/model_removal.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/save_store.h"
#include "engine/ui/long_press.h"
#include "engine/ui/text.h"
#include "game/my_models/my_models_folder.h"
#include "game/selection/list_model_controller.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/selection/prefab_item_model.h"
#include "game/services/services.h"
#include "game/ui/button_feedback.h"
#include "game/ui/ui_kit.h"

namespace game {

using namespace uikit;

// The empty case is passed on as an empty path, which callers must test before building paths on
// it.
std::filesystem::path SaveFolderOf(engine::World& world) {
    const std::filesystem::path& store = world.Get<engine::SaveStore>().file();
    return store.empty() ? std::filesystem::path{} : store.parent_path();
}

// The name is stored before the dialog appears, so a button can't be pressed without it. Asking
// again while the dialog is open simply replaces the name and the text.
void RemoveModelPrompt::Ask(const std::string& name) {
    name_ = name;
    if (engine::GameObject* q = world().Resolve(question))
        if (auto* text = q->GetComponent<engine::Text>())
            text->SetText("Remove " + name + " from My Models? Its colouring goes with it.");
    if (engine::GameObject* d = world().Resolve(dialog)) d->SetActive(true);
}

bool RemoveModelPrompt::showing() const {
    engine::GameObject* d = world().Resolve(dialog);
    return d && d->activeSelf();
}

void RemoveModelPrompt::Cancel() {
    if (engine::GameObject* d = world().Resolve(dialog)) d->SetActive(false);
    name_.clear();
}

// Closes the dialog first, whatever the outcome, then deletes. A second press finds the name empty
// and does nothing.
void RemoveModelPrompt::Confirm() {
    // A copy is needed because Cancel clears name_.
    const std::string name = name_;
    Cancel();
    if (name.empty()) return;
    std::string why;
    const std::filesystem::path save = SaveFolderOf(world());
    if (save.empty() || !MyModels::Remove(save, name, &why)) {
        // Without a save folder Remove is not called and leaves no reason, so one is supplied
        // here.
        if (why.empty()) why = "the game has no save folder";
        engine::Log().warn("my models: cannot remove {}: {}", name, why);
        Services::Of(world()).ads().ShowMessage("Cannot remove " + name + ": " + why);
        return;
    }
    engine::Log().info("my models: removed {}", name);
    Services::Of(world()).ads().ShowMessage("Removed " + name + " from My Models");
    // The screen may not exist; the model is already removed by now, and only the refresh is
    // skipped.
    if (PopupChooseModelController* home = PopupChooseModelController::I())
        home->ReloadCatalogue(TypeCatergory::My_Models);
}

// The prompt sits on the outer holder, which stays active, while only the dialog inside is shown
// and hidden. This keeps the component apart from the object it switches off.
RemoveModelPrompt& BuildModelRemoval(engine::World& world, engine::Transform& canvas, ListModelController& list) {
    engine::GameObject& holder = Filling(world, &canvas, "RemoveModel");
    auto& prompt = holder.AddComponent<RemoveModelPrompt>();
    engine::GameObject& dialog = Filling(world, &holder.transform(), "Dialog");
    Shade(world, &dialog.transform(), "Shade");
    engine::GameObject& card = Placed(world, &dialog.transform(), "Card", {0.5f, 0.5f}, {0, 0}, {820, 560});
    AddImage(card, "Panel", colors::kWhite);
    engine::GameObject& title = Placed(world, &card.transform(), "Title", {0.5f, 1.0f}, {0, -100}, {760, 110});
    AddText(title, "Remove model?", 70, colors::kInk, engine::TextAnchor::MiddleCenter, true);
    engine::GameObject& q = Placed(world, &card.transform(), "Text", {0.5f, 1.0f}, {0, -190}, {740, 170});
    AddText(q, "", 44, colors::kSoftInk, engine::TextAnchor::UpperCenter);
    // The callbacks below can outlive the prompt, so they hold a handle and check it instead of
    // keeping a reference.
    engine::Handle<RemoveModelPrompt> ref(&prompt);
    TextButton(world, &card.transform(), "BtnRemove", "Remove", colors::kPink, {0.5f, 0}, {-175, 60}, {320, 130},
               [ref] {
                   if (auto* p = ref.Get()) p->Confirm();
               });
    TextButton(world, &card.transform(), "BtnKeep", "Keep", colors::kGreen, {0.5f, 0}, {175, 60}, {320, 130}, [ref] {
        if (auto* p = ref.Get()) p->Cancel();
    });
    prompt.dialog = dialog.id();
    prompt.question = q.id();
    // Hidden once built; Ask brings it up.
    dialog.SetActive(false);

    // Runs for tiles of every category, so the others are turned away first; only imported models
    // can be removed.
    list.onTileBuilt = [ref](TypeCatergory catergory, TypeModel model, PrefabItemModel& tile) {
        if (catergory != TypeCatergory::My_Models) return;
        engine::GameObject* button = tile.world().Resolve(tile.Button);
        // A button that already has its long press is left alone, so a tile reported twice doesn't
        // get a second one.
        if (!button || button->GetComponent<engine::LongPress>()) return;
        auto& hold = button->AddComponent<engine::LongPress>();
        // Kept as a string of its own and captured by value, because the press comes long after
        // this call has returned.
        const std::string name(ToString(model));
        hold.onLongPress = [ref, name] {
            if (auto* p = ref.Get()) {
                ButtonFeedback::Click(p->world());
                p->Ask(name);
            }
        };
    };
    return prompt;
}

}  // namespace game
