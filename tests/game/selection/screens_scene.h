#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "game/scenes/game_scene.h"

namespace sdk {
class AnalyticsLog;
class RecordingHaptics;
}  // namespace sdk

namespace game {
class ListModelController;
class PopupChooseModelController;
class PopupUIGamePlay;
class PrefabItemModel;
}  // namespace game

namespace game::test {

// The categories and models of a synthetic catalogue, in order.
using Layout = std::vector<std::pair<TypeCatergory, std::vector<TypeModel>>>;

// What the scene is made of: the layout, each model's template (a small grid model when not
// given), the models whose template is missing, and pictures that point nowhere.
struct ScreensContent {
    Layout layout;
    std::map<TypeModel, ModelTemplate> templates;
    std::set<TypeModel> missingTemplates;
    std::set<TypeModel> missingPictures;
    // Parts of the default grid model, and marbles per part.
    int defaultParts = 2;
    int marblesPerPart = 4;
    // Runs on the fresh world before the scene is built (stored keys of an earlier run).
    std::function<void(engine::World&)> prepare;
    // The rating flag and the daily gift's day are left as `prepare` leaves them (absent: a
    // first launch); otherwise an absent flag is stored true, as for a player who answered the
    // rating prompt, and an absent gift day is today, as for one who has had today's gift.
    bool freshInstall = false;
    // Runs on the finished source before the scene is built (models added from elsewhere).
    std::function<void(engine::World&, GameSceneSource&)> extend;
};

// The real game scene with its screens, headless, on a 1080x1920 screen (canvas units are
// pixels), with the shipped pictures and UI art and synthetic models. Taps go in through
// the input subsystem as a player's would.
class ScreensScene {
public:
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr int kPaletteSize = 8;

    static inline const std::string kCategories = "Canvas/PopupChooseModel/CatergoryScreen/UI/ScrollView/Viewport/Content";
    static inline const std::string kList = "Canvas/PopupChooseModel/ListModel/UI/ScrollView/Viewport/Content";
    static inline const std::string kHud = "Canvas/UIGamePlay";

    // With a store file the save store lives on disk there; with none, in memory.
    explicit ScreensScene(ScreensContent content, const std::filesystem::path& storeFile = {});
    ~ScreensScene();

    void Frame();
    void Run(double seconds);
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);

    engine::GameObject* Find(const std::string& path) const;
    bool Shown(const std::string& path) const;
    // The centre of an element on screen, as of the last layout.
    glm::vec2 ScreenCenter(const std::string& path) const;
    // A player's pause after a tap: what the tap brought up is ready for the next one.
    void Settle();
    // Presses and releases at the element's centre (fails the test when it is not shown),
    // then settles.
    void Tap(const std::string& path);
    void TapScreen(glm::vec2 screen);
    // Both taps reach the input before the game sees either: a quick double tap.
    void DoubleTap(const std::string& path);
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 8);
    void Wheel(glm::vec2 at, float steps);

    // A category, then its tile, as a player opens a model.
    void OpenFromCatalogue(TypeCatergory catergory, TypeModel model);
    // Auto-fill colours the open model until `done` holds.
    bool AutoFillUntil(const std::function<bool()>& done, double maxSeconds = 60);

    // The names of the list's shown entries in screen order (tiles by model, "CommingSun",
    // "AdsNative").
    std::vector<std::string> ListEntries() const;

    PopupChooseModelController& home() const;
    ListModelController& list() const;
    PopupUIGamePlay& hud() const;
    GamePlayController& session() const;
    PrefabItemModel* Tile(TypeModel model) const;
    const sdk::AnalyticsLog& analytics() const;
    sdk::RecordingHaptics& haptics() const;
    engine::Camera& camera() const;
    // Events with this name sent so far.
    int EventCount(const std::string& name) const;

    engine::World world;
    GameSceneObjects objects;
    std::shared_ptr<GameSceneSource> source;
};

// A catalogue with the shipped pictures of each model and icon of each category.
Catalogue CatalogueWithPictures(const Layout& layout, const std::set<TypeModel>& missingPictures = {});

}  // namespace game::test
