#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/gameplay/game_play_controller.h"
#include "game/model/model_controller.h"
#include "game/scenes/game_scene.h"

namespace game::test {

// A synthetic model facing the camera: part k is a grid of marbles (0.1 apart, as shipped
// models are) whose colours are given row by row; parts stack upwards.
struct GridPart {
    std::vector<std::vector<int>> rows;  // colour numbers, bottom row first
};
ModelTemplate MakeGridModel(const std::string& type, const std::vector<GridPart>& parts);
// A model of `count` marbles in one part, coloured in turn from `colours` numbers 1..colours.
ModelTemplate MakeLargeModel(const std::string& type, int count, int colours, int parts = 1);

// The real game scene, headless, with synthetic content: palette 0..kPaletteSize-1, catalogue
// Vehicle (Car, Tank) and Special (Minions), and the templates given.
class SessionScene {
public:
    static constexpr int kPaletteSize = 12;
    static constexpr double kStep = 1.0 / 60.0;

    // With a store file the save store lives on disk there, as in the program; `palette`
    // may change the synthetic looks before the scene loads them.
    explicit SessionScene(std::map<TypeModel, ModelTemplate> templates, const std::filesystem::path& storeFile = {},
                          const std::function<void(DataAssetContent&)>& palette = {});
    ~SessionScene();

    // Opens the model for play (direct open, as autoplay does).
    void Open(TypeModel model);
    void Close() { CloseModelDirect(world); }
    // Runs fixed steps for `seconds` of game time.
    void Run(double seconds);
    // Runs until `done` holds or `maxSeconds` passed; returns whether it held.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);

    GamePlayController& session() const;
    ModelController& model() const;
    DataModel& record(TypeModel model) const;
    // Marbles coloured (landed) in part `index`.
    int Coloured(int index) const;
    int Claimed(int index) const;

    // Fingers, as a touch screen feeds them (positions in screen pixels, origin bottom left).
    void Down(int finger, glm::vec2 at);
    void Move(int finger, glm::vec2 to);
    void Up(int finger, glm::vec2 at);
    void Cancel(int finger, glm::vec2 at);
    // Where marble `id` of part `part` is on the screen now.
    glm::vec2 ScreenOf(int part, int id) const;
    // Ids of the claimed marbles of part `part`, ascending.
    std::vector<int> ClaimedIds(int part) const;

    engine::World world;
    GameSceneObjects objects;
    std::shared_ptr<GameSceneSource> source;
};

}  // namespace game::test
