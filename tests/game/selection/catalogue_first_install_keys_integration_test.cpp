// A fresh install's first steps store their keys without the frames waiting for the disk, and
// the store file ends up with every one of them.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/store/save_store.h"
#include "game/data/key_save_manager.h"
#include "game/data/persisted_keys.h"
#include "game/gameplay/game_play_controller.h"
#include "game/model/model_controller.h"
#include "tests/game/data/content_fixture.h"
#include "tests/game/selection/catalogue_screen_fixture.h"

namespace game::test {
namespace {

// Plays a new player's first steps in one scene and then reads the store file back through a
// second world. The scene lives in an inner block, so it is gone before the file is opened again,
// and what is found can only have come from the disk. Car is opened first, the tutorial is ended,
// and Tank is opened second to see that the first pick is not counted twice.
TEST(FreshInstall, TheFirstOpenAndTheTutorialLeaveEveryFirstInstallKeyInTheStoreFile) {
    ScratchDir dir;
    const auto file = dir.path() / "save.db";
    {
        ScreensContent content{{{TC::Vehicle, {TM::Car, TM::Tank}}}, {}, {}, {}, 2, 4};
        // Has to be set before content is moved into the scene. The two Exists checks then prove
        // that the keys are absent at the start, so finding them later means that this run stored
        // them.
        content.freshInstall = true;
        ScreensScene scene(std::move(content), file);
        auto& store = scene.world.Get<engine::SaveStore>();
        ASSERT_FALSE(store.Exists(SaveKeys::SelectItemFirst));
        ASSERT_FALSE(store.Exists(KeySaveManager::KeyColorR));
        scene.Tap(ScreensScene::kCategories + "/Vehicle");
        scene.Tap(ScreensScene::kList + "/Car");
        ASSERT_TRUE(scene.session().model.Get());
        scene.Run(0.2);
        // The hints of a first session: a tap, then a turn back, end the tutorial.
        scene.session().ChageTuTRotate();
        // The second hint completes the tutorial after the first, which is what later leaves
        // KeyTut true in the file.
        scene.session().ChageTuTRotateToOriginalPosition();
        EXPECT_TRUE(scene.session().TutorialDone());
        scene.Tap(ScreensScene::kHud + "/GroupUIPlay/BtnBack");
        scene.Tap(ScreensScene::kList + "/Tank");
        ASSERT_EQ(scene.session().model->type, TM::Tank);
        EXPECT_EQ(scene.EventCount("checkpoint_pick_item"), 1) << "read back as saved on the second open";
    }
    engine::World later;
    auto& stored = later.Get<engine::SaveStore>();
    ASSERT_TRUE(stored.Open(file));
    EXPECT_TRUE(stored.Load<bool>(SaveKeys::SelectItemFirst, false));
    EXPECT_TRUE(stored.Load<bool>(KeySaveManager::KeyTut, false));
    EXPECT_TRUE(stored.Exists(KeySaveManager::KeyRating));
    for (const std::string* key :
         {&KeySaveManager::KeyColorR, &KeySaveManager::KeyColorG, &KeySaveManager::KeyColorB, &KeySaveManager::KeyColorA}) {
        SCOPED_TRACE(*key);
        auto channel = stored.Load<float>(*key);
        ASSERT_TRUE(channel);
        EXPECT_GE(*channel, 0.0f);
        EXPECT_LE(*channel, 1.0f);
    }
    auto record = Stored(later);
    ASSERT_TRUE(record);
    // Opening a model is enough to record its parts: the content gives each model two, and Tank
    // was opened without being played.
    EXPECT_EQ(record->FindModel(TC::Vehicle, TM::Car)->DataPartTheModel.size(), 2u);
    EXPECT_EQ(record->FindModel(TC::Vehicle, TM::Tank)->DataPartTheModel.size(), 2u);
}

}  // namespace
}  // namespace game::test
