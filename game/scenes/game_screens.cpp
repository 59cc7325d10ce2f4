#include "game/scenes/game_screens.h"

#include "engine/resources/resource_store.h"
#include "engine/store/save_store.h"
#include "game/app/boot_flow.h"
#include "game/app/keyboard_play.h"
#include "game/app/popup_well_come.h"
#include "game/app/setting_controller.h"
#include "game/app/settings_menu_builder.h"
#include "game/app/sound_controller.h"
#include "game/app/welcome_screen_builder.h"
#include "game/gameplay/game_play_controller.h"
#include "game/my_models/model_drop.h"
#include "game/my_models/model_removal.h"
#include "game/scenes/game_scene.h"
#include "game/app/connectivity_gate_builder.h"
#include "game/app/rating_prompt_builder.h"
#include "game/notifications/notifications_builder.h"
#include "game/selection/catalogue_source.h"
#include "game/selection/catergory_manager.h"
#include "game/selection/list_model_controller.h"
#include "game/selection/model_popups_builder.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/selection/popup_reset_data_model.h"
#include "game/selection/selection_screen_builder.h"
#include "game/services/analytics_journal.h"
#include "game/services/analytics_manager.h"
#include "game/services/services.h"
#include "game/ui/color_popup_builder.h"
#include "game/ui/daily_gift_builder.h"
#include "game/ui/gameplay_hud_builder.h"
#include "game/ui/popup_ui_game_play.h"
#include "game/ui/progress_popup_builder.h"
#include "game/ui/reward_popup_builder.h"
#include "sdk/analytics/analytics_log.h"

namespace game {

namespace {

engine::Transform* TransformOf(engine::World& world, engine::ObjectId id) {
    engine::GameObject* go = world.Resolve(id);
    return go ? &go->transform() : nullptr;
}

// The settings menu on the category screen (header, left), on the model list (header,
// right) and over play (under the back button, opening under it).
// Each is built last in its screen, so the open menu lies over everything else there.
// Gives the menu over play.
SettingController* AddSettingsMenus(engine::World& world, PopupUIGamePlay& hud, PopupChooseModelController& home) {
    const glm::vec2 topLeft{0, 1}, topRight{1, 1};
    if (CatergoryManager* categories = home.CatergoryManager.Get()) {
        if (engine::Transform* ui = TransformOf(world, categories->UI))
            BuildSettingsMenu(world, *ui, topLeft, {40, -40});
    }
    if (ListModelController* list = home.ListModelController.Get()) {
        if (engine::Transform* ui = TransformOf(world, list->UI)) BuildSettingsMenu(world, *ui, topRight, {-40, -40});
    }
    SettingController* overPlay = nullptr;
    if (engine::Transform* play = TransformOf(world, hud.GroupUIPlay)) {
        // Under the back button, one step of the right-hand column's pitch down: at the foot of
        // that column it narrowed the band where a wide part can be framed across the screen.
        // Under it, three to a row, clear of the balance and the bar above: a column of six
        // would reach over the bucket tray.
        const SettingsMenuLayout under{.side = SettingsMenuLayout::Side::BelowRightwards, .columns = 3};
        // Centred on the back button, which is a little larger.
        overPlay = &BuildSettingsMenu(world, *play, topLeft, {45, -225}, under);
        hud.SettingController = overPlay;
    }
    return overPlay;
}

}  // namespace

void BuildGameScreens(engine::World& world, GameSceneObjects& o, std::shared_ptr<const GameSceneSource> source) {
    GamePlayController* session = o.session.Get();

    engine::GameObject& services = world.CreateObject("Services");
    auto& feedback = services.AddComponent<SoundController>();
    feedback.effectSoundData = SoundData::Load(world.Get<engine::ResourceStore>());
    auto& analytics = services.AddComponent<AnalyticsJournal>();
    const auto& storeFile = world.Get<engine::SaveStore>().file();
    if (!storeFile.empty()) analytics.Open(sdk::AnalyticsLog::DefaultFile(storeFile.parent_path()));
    o.feedback = &feedback;
    o.analytics = &analytics;
    Services& slots = Services::Of(world);
    slots.feedbackSlot().Install(&feedback);
    // With the analytics door up, the journal is where it also writes; else the journal is it.
    if (AnalyticsManager* door = AnalyticsManager::Instance()) {
        door->SetJournal(&analytics);
    } else {
        slots.analyticsSlot().Install(&analytics);
    }

    auto catalogue = std::make_shared<CatalogueSource>();
    catalogue->loadCatalogue = [source]() -> std::optional<Catalogue> {
        Catalogue c = source->catalogue;
        if (source->refreshCatalogue) source->refreshCatalogue(c);
        return c;
    };
    catalogue->loadTemplate = source->loadTemplate;
    catalogue->hasTemplate = source->hasTemplate;

    engine::Transform& canvas = EnsureCanvas(world);
    PopupUIGamePlay& hud = BuildGameplayHud(world, canvas, o);
    SelectionScreenWiring wiring;
    wiring.session = o.session;
    wiring.source = catalogue;
    PopupChooseModelController& home = BuildSelectionScreen(world, canvas, wiring);
    // The reward popup under the rating prompt, which may lie over it.
    BuildRewardPopup(world, hud, session);
    BuildProgressPopup(world, hud, o);
    // The balance stays in sight over the unlock popup and the daily gift.
    if (PopupResetDataModel* reset = BuildModelPopups(world, home).reset) reset->undo = hud.replayUndo;
    BuildDailyGift(world, home);
    // In the headers' lower half under the title, between the buttons at their ends.
    engine::RectTransform::Of(BuildCoinLabel(world, home.transform(), {0.5f, 1.0f}, {0, -122}))
        .SetSizeDelta({300, 88});
    if (ListModelController* list = home.ListModelController.Get()) BuildModelRemoval(world, canvas, *list);
    BuildRatingPrompt(world, canvas, hud);
    BuildNotifications(world, canvas);
    // Over everything, so nothing can be played around it.
    BuildConnectivityGate(world, canvas, o.session);
    o.hud = &hud;
    o.selection = &home;
    SettingController* playSettings = AddSettingsMenus(world, hud, home);
    // Over the HUD's controls and their settings menu.
    BuildColorPopup(world, hud, o, playSettings);
    services.AddComponent<ModelDrop>();
    auto& keys = services.AddComponent<KeyboardPlay>();
    keys.bucketBar = o.bucketBar;
    keys.rotate = o.rotate;
    // Decided before the welcome screen's creation stores the first-run flags.
    const bool firstLaunch = PopupWellCome::IsFirstLaunch(world.Get<engine::SaveStore>());
    o.welcome = &BuildWelcomeScreen(world, canvas, o, firstLaunch && world.Get<BootFlow>().welcome);
    if (session) {
        session->PopupChooseModelController = &home;
        session->UIGamePlay = &hud;
    }
}

}  // namespace game
