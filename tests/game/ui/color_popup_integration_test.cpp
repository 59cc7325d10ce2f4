// The background colour popup over a model: what save, default and close store and show, the
// preview while picking, the settings menu closed on opening, and a stored colour read back
// as outside data (channels clamped, not-a-number giving the default).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/scene/camera.h"
#include "engine/store/save_store.h"
#include "engine/ui/color_picker.h"
#include "engine/ui/image.h"
#include "game/app/setting_controller.h"
#include "game/data/key_save_manager.h"
#include "game/gameplay/game_play_controller.h"
#include "game/ui/color_controller.h"
#include "game/ui/popup_ui_game_play.h"
#include "tests/game/selection/screens_scene.h"

namespace game::test {
namespace {

const std::string kPopup = ScreensScene::kHud + "/PopupChageColorBg";
const std::string kCard = kPopup + "/Panel/Card";
// In the order r, g, b, a, so that index i here is also component i of a glm::vec4. Taking
// addresses does not depend on the key strings having been constructed yet.
const std::string* const kKeys[4] = {&KeySaveManager::KeyColorR, &KeySaveManager::KeyColorG,
                                     &KeySaveManager::KeyColorB, &KeySaveManager::KeyColorA};

class ColorPopupTest : public ::testing::Test {
protected:
    // Starts a new scene with a car model open and waits until play has begun. A failed ASSERT in
    // here leaves only this helper, not the test that called it.
    void Open(std::function<void(engine::World&)> prepare = {}) {
        ScreensContent content{{{TypeCatergory::Vehicle, {TypeModel::Car}}}, {}, {}, {}, 1, 3, {}};
        content.prepare = std::move(prepare);
        scene = std::make_unique<ScreensScene>(std::move(content));
        scene->OpenFromCatalogue(TypeCatergory::Vehicle, TypeModel::Car);
        ASSERT_TRUE(scene->RunUntil([&] { return scene->session().isIsPlay; }, 2));
        scene->Run(0.5);
    }
    void OpenPopup() {
        scene->Tap(ScreensScene::kHud + "/GroupUIPlay/BtnColorBg");
        ASSERT_TRUE(popup().IsOpen());
    }
    ColorController& popup() { return *scene->Find(kPopup)->GetComponent<ColorController>(); }
    engine::ColorPicker& picker() { return *popup().picker.Get(); }
    PopupUIGamePlay& hud() { return scene->hud(); }
    glm::vec4 Stored() {
        glm::vec4 c(-1.0f);
        // -1 lies outside the range of a channel, so a key that was never stored cannot pass for a
        // colour.
        for (int i = 0; i < 4; ++i) c[i] = scene->world.Get<engine::SaveStore>().Load<float>(*kKeys[i], -1.0f);
        return c;
    }
    glm::vec4 Preview() { return scene->Find(kCard + "/Prevew")->GetComponent<engine::Image>()->color(); }
    // A drag in the picker's hue strip, as a player picks.
    void PickAHue() {
        // Value 0.9 at saturation 0.6 makes the lowest channel 0.9 * (1 - 0.6) = 0.36, far from
        // the default's lowest of about 0.82, so a pick cannot be mistaken for the default.
        picker().SetHsv({0.05f, 0.6f, 0.9f, 1.0f});
        scene->Frame();
    }

    std::unique_ptr<ScreensScene> scene;
};

TEST_F(ColorPopupTest, AFirstStartStoresTheDefaultColourAndDefaultGivesItBack) {
    Open();
    const glm::vec4 d = PopupUIGamePlay::kDefaultBackground;
    // The channels are 209, 226 and 253 out of 255.
    EXPECT_FLOAT_EQ(d.r, 0.8196079f);
    EXPECT_FLOAT_EQ(d.g, 0.8862745f);
    EXPECT_FLOAT_EQ(d.b, 0.9921569f);
    EXPECT_FLOAT_EQ(d.a, 1.0f);
    EXPECT_EQ(Stored(), d);
    OpenPopup();
    PickAHue();
    scene->Tap(kCard + "/BtnSave");
    // Without a different colour in the store first, the checks on the default button would pass
    // even if it did nothing.
    ASSERT_NE(Stored(), d);
    OpenPopup();
    scene->Tap(kCard + "/BtnDefault");
    EXPECT_FALSE(popup().IsOpen());
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(Stored()[i], d[i]) << i;
    EXPECT_EQ(scene->camera().backgroundColor, d);
    EXPECT_EQ(hud().backgroundColor(), d);
}

TEST_F(ColorPopupTest, PickingPreviewsOnlyAndSaveStoresAndColoursTheBackground) {
    Open();
    const glm::vec4 before = hud().backgroundColor();
    OpenPopup();
    PickAHue();
    // Read back from the picker rather than worked out from the hue, so the comparisons below can
    // be exact.
    const glm::vec4 picked = picker().color();
    EXPECT_EQ(Preview(), picked);
    // Until save is tapped, the pick may show in the preview but not in the camera or the store.
    EXPECT_EQ(scene->camera().backgroundColor, before);
    EXPECT_EQ(Stored(), before);
    scene->Tap(kCard + "/BtnSave");
    EXPECT_EQ(Stored(), picked);
    EXPECT_EQ(scene->camera().backgroundColor, picked);
    // Saving again without a pick keeps the colour the background shows.
    OpenPopup();
    scene->Tap(kCard + "/BtnSave");
    EXPECT_EQ(Stored(), picked);
}

TEST_F(ColorPopupTest, CloseAfterAPickChangesNothingAndTheNextOpeningStartsFromTheBackground) {
    Open();
    const glm::vec4 before = hud().backgroundColor();
    OpenPopup();
    PickAHue();
    scene->Tap(kCard + "/BtnClose");
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(scene->camera().backgroundColor, before);
    OpenPopup();
    // A colour turned into hue, saturation and value and back can differ in its last digits, hence
    // the tolerance. The preview has to match exactly.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(picker().color()[i], before[i], 1e-5f) << i;
    EXPECT_EQ(Preview(), before);
}

TEST_F(ColorPopupTest, OpeningClosesTheSettingsMenu) {
    Open();
    SettingController* settings = popup().SettingController.Get();
    ASSERT_NE(settings, nullptr);
    settings->Show(true);
    ASSERT_TRUE(settings->isShown());
    // Called directly, not tapped as in OpenPopup(), so the check does not depend on the button
    // being reachable with the menu open.
    hud().OnClickBtnColorBg();
    scene->Frame();
    EXPECT_TRUE(popup().IsOpen());
    EXPECT_FALSE(settings->isShown());
}

TEST_F(ColorPopupTest, AStoredColourIsClampedAndNotANumberGivesTheDefault) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        glm::vec4 stored, shown;
    };
    const glm::vec4 d = PopupUIGamePlay::kDefaultBackground;
    // Finite and infinite channels are clamped one by one: 1.5 becomes 1, -0.2 becomes 0, and the
    // 0.5 beside them stays. A single not-a-number, even in alpha, discards the whole colour with
    // its good channels.
    for (const Case& c : {Case{{0.2f, 0.4f, 0.6f, 1.0f}, {0.2f, 0.4f, 0.6f, 1.0f}},
                          Case{{1.5f, -0.2f, 0.5f, 7.0f}, {1.0f, 0.0f, 0.5f, 1.0f}},
                          Case{{inf, -inf, 0.5f, 1.0f}, {1.0f, 0.0f, 0.5f, 1.0f}},
                          Case{{nan, 0.2f, 0.3f, 1.0f}, d}, Case{{0.2f, 0.2f, 0.3f, nan}, d}}) {
        SCOPED_TRACE(testing::Message() << c.stored.r << " " << c.stored.g << " " << c.stored.b << " " << c.stored.a);
        Open([&](engine::World& w) {
            // Written through `prepare`, so the values are in the store when the game reads its
            // colour at the start.
            for (int i = 0; i < 4; ++i) w.Get<engine::SaveStore>().Save(*kKeys[i], c.stored[i]);
        });
        // No expected colour holds a not-a-number, which would never compare equal, not even to
        // itself.
        EXPECT_EQ(hud().backgroundColor(), c.shown);
        EXPECT_EQ(scene->camera().backgroundColor, c.shown);
        EXPECT_EQ(hud().pickerColor, c.shown);
    }
}

}  // namespace
}  // namespace game::test
