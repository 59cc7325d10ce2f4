#include "game/scenes/game_screens.h"

#include "engine/store/save_store.h"
#include "game/gameplay/game_play_controller.h"
#include "game/scenes/game_scene.h"
#include "game/selection/catalogue_source.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/selection/selection_screen_builder.h"
#include "game/services/analytics_journal.h"
#include "game/services/services.h"
#include "game/ui/button_feedback.h"
#include "game/ui/gameplay_hud_builder.h"
#include "game/ui/popup_ui_game_play.h"
#include "sdk/analytics/analytics_log.h"
#include "sdk/haptics/haptics.h"

namespace game {

void BuildGameScreens(engine::World& world, GameSceneObjects& o, std::shared_ptr<const GameSceneSource> source) {
    GamePlayController* session = o.session.Get();

    engine::GameObject& services = world.CreateObject("Services");
    auto& feedback = services.AddComponent<ButtonFeedback>();
    feedback.haptics = std::make_shared<sdk::RecordingHaptics>();
    auto& analytics = services.AddComponent<AnalyticsJournal>();
    const auto& storeFile = world.Get<engine::SaveStore>().file();
    if (!storeFile.empty()) analytics.Open(sdk::AnalyticsLog::DefaultFile(storeFile.parent_path()));
    o.feedback = &feedback;
    o.analytics = &analytics;
    Services& slots = Services::Of(world);
    slots.feedbackSlot().Install(&feedback);
    slots.analyticsSlot().Install(&analytics);

    auto catalogue = std::make_shared<CatalogueSource>();
    catalogue->loadCatalogue = [source]() -> std::optional<Catalogue> { return source->catalogue; };
    catalogue->loadTemplate = source->loadTemplate;
    catalogue->hasTemplate = source->hasTemplate;

    engine::Transform& canvas = EnsureCanvas(world);
    PopupUIGamePlay& hud = BuildGameplayHud(world, canvas, o);
    SelectionScreenWiring wiring;
    wiring.session = o.session;
    wiring.source = catalogue;
    PopupChooseModelController& home = BuildSelectionScreen(world, canvas, wiring);
    o.hud = &hud;
    o.selection = &home;
    if (session) {
        session->PopupChooseModelController = &home;
        session->UIGamePlay = &hud;
    }
}

}  // namespace game
