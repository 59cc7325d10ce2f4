// The tiles' pictures are read and decoded ahead, off the game thread, when the catalogue sets up.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/ui/image.h"
#include "engine/ui/image_store.h"
#include "tests/game/selection/catalogue_screen_fixture.h"

namespace game::test {
namespace {

TEST(CatalogueScreen, TilePicturesAreReadAheadSoTheCategoryTapDecodesNone) {
    // The tiles' pictures come from a folder of their own that is emptied once the read ahead
    // is done: a tap that still decoded a picture would find nothing there.
    const std::filesystem::path pictures = std::filesystem::temp_directory_path() /
                                           ("tile_pictures_" + std::to_string(::getpid()));
    std::filesystem::create_directories(pictures);
    for (const char* name : {"Car_FullColor", "Car_Default", "Tank_FullColor", "Tank_Default"})
        std::filesystem::copy_file(std::filesystem::path(MARBLES_TEST_CONTENT_DIR) / "Sprites/Models" / (std::string(name) + ".png"),
                                   pictures / (std::string(name) + ".png"), std::filesystem::copy_options::overwrite_existing);
    ScreensContent content{{{TC::Vehicle, {TM::Car, TM::Tank}}}};
    content.prepare = [&](engine::World& w) { w.Get<engine::ImageStore>().Mount("Sprites/Models/", pictures); };
    engine::LogCapture log;
    ScreensScene scene(content);
    auto& images = scene.world.Get<engine::ImageStore>();
    for (int i = 0; i < 1000 && images.PrefetchesUnderWay() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(images.PrefetchesUnderWay(), 0u);
    std::filesystem::remove_all(pictures);

    scene.Tap(ScreensScene::kCategories + "/Vehicle");
    for (const char* tile : {"Car", "Tank"})
        for (const char* img : {"ImgIcon", "ImgIconDefault"}) {
            SCOPED_TRACE(std::string(tile) + "/" + img);
            auto* image = scene.Find(ScreensScene::kList + "/" + tile + "/Pictures/" + img)->GetComponent<engine::Image>();
            const engine::Bitmap* bitmap = images.Get(image->sprite().texture);
            ASSERT_NE(bitmap, nullptr);
            EXPECT_EQ(bitmap->width, 512);
            EXPECT_EQ(bitmap->name.rfind("Sprites/Models/" + std::string(tile) + "_", 0), 0u) << bitmap->name;
        }
    EXPECT_FALSE(log.Contains("showing a placeholder"));
    EXPECT_FALSE(log.Contains("unreadable"));
}

}  // namespace
}  // namespace game::test
