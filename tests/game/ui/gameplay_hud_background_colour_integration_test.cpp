// The backdrop colour: loaded from the save when all four keys are there, picked and saved.
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/camera.h"
#include "engine/store/save_store.h"
#include "game/data/key_save_manager.h"
#include "tests/game/ui/gameplay_hud_scene.h"

namespace game::test::hud {
namespace {

// Each case seeds the save before the scene is built, opens a model, then compares four holders of
// the colour (save, camera, HUD, picker) with one expected value. A partial set counts as no
// colour: with 3 keys stored, loaded is false and the default must replace the stored R, G and B
// too.
struct ColourCase {
    const char* name;
    int keysStored;  // how many of R, G, B, A an earlier run left
    bool loaded;
};

class BackgroundColour : public HudTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(BackgroundColour, IsLoadedWhenAllFourKeysExistAndStoredOtherwise) {
    const ColourCase c = GetParam();
    const glm::vec4 earlier{0.2f, 0.4f, 0.6f, 0.9f};
    const std::string keys[] = {KeySaveManager::KeyColorR, KeySaveManager::KeyColorG, KeySaveManager::KeyColorB,
                                KeySaveManager::KeyColorA};
    ScreensContent content{{{TC::Vehicle, {TM::Car}}}, {}, {}, {}, 1, 3};
    // The lambda captures by reference, so keys, earlier and c must stay alive for as long as the
    // scene may call it; they do, as locals of this test.
    content.prepare = [&](engine::World& w) {
        for (int i = 0; i < c.keysStored; ++i) w.Get<engine::SaveStore>().Save(keys[i], earlier[i]);
    };
    Build(content);
    Open();
    const glm::vec4 expected = c.loaded ? earlier : PopupUIGamePlay::kDefaultBackground;
    auto& store = world().Get<engine::SaveStore>();
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(store.Exists(keys[i])) << keys[i];
        // The fallback of -1 matches none of the values in earlier, so a failed load can't pass
        // for a loaded channel.
        EXPECT_FLOAT_EQ(store.Load<float>(keys[i], -1.0f), expected[i]) << keys[i];
    }
    EXPECT_EQ(scene->camera().backgroundColor, expected);
    EXPECT_EQ(scene->hud().backgroundColor(), expected);
    EXPECT_EQ(scene->hud().pickerColor, expected);
}

INSTANTIATE_TEST_SUITE_P(StoredKeys, BackgroundColour,
                         ::testing::Values(ColourCase{"none", 0, false}, ColourCase{"some", 3, false},
                                           ColourCase{"all", 4, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, AnUnsavedPickIsDroppedWhenThePickerIsReset) {
    Build();
    Open();
    scene->hud().OnPickerColorChanged({1, 0, 0, 1});
    EXPECT_EQ(scene->hud().pickerColor, glm::vec4(1, 0, 0, 1));
    // Nothing was saved since the pick, so the reset has to bring back the default; red here would
    // mean the pick had survived.
    scene->hud().SetUpResset();
    EXPECT_EQ(scene->hud().pickerColor, PopupUIGamePlay::kDefaultBackground);
    // Saving a pick stores it and colours the backdrop.
    scene->hud().OnPickerColorChanged({0, 1, 0, 1});
    scene->hud().SetUpUIBG(false);
    EXPECT_EQ(scene->camera().backgroundColor, glm::vec4(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(world().Get<engine::SaveStore>().Load<float>(KeySaveManager::KeyColorG, -1), 1.0f);
}

}  // namespace
}  // namespace game::test::hud
