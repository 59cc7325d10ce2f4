// The settings menus in the real game scene: the switches, what they store, what they
// silence, the music pausing in place, and the delayed switch-off of sound.
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/log/log.h"
#include "engine/store/save_store.h"
#include "engine/ui/image.h"
#include "game/app/setting_controller.h"
#include "game/app/sound_controller.h"
#include "sdk/haptics/haptics.h"
#include "tests/game/selection/screens_scene.h"
#include "engine/store/temp_dir_support.h"

namespace game::test {
namespace {

using TC = TypeCatergory;
using TM = TypeModel;

// Taps through the settings menu on the category screen and compares what each switch leaves
// behind: the stored key, the picture on the button, and the live state of audio or haptics. Tests
// call Build first, because the other helpers reach everything through the scene it makes. The
// tests of remembered settings call it twice with one save file, so that the second scene stands
// for a new run. Switching sound off takes effect 300 ms after the tap, so several tests depend on
// how much time has run between steps.
const std::string kMenu = "Canvas/PopupChooseModel/CatergoryScreen/UI/Setting";

// The accessors hand out references into the current scene's world. They end with that scene, so
// fetch them again after another Build.
class SettingsTest : public ::testing::Test {
protected:
    // The prepare function travels with the scene's content and lets a test save values before the
    // switches are read, as the test with sound already off does.
    void Build(const std::filesystem::path& store = {}, std::function<void(engine::World&)> prepare = {}) {
        // The old scene goes first. Assigning over it would build the new one while the old was
        // still alive, with both on the same save file when a test passes the same path twice.
        scene.reset();
        ScreensContent content{{{TC::Vehicle, {TM::Car}}}, {}, {}, {}, 1, 3};
        content.prepare = std::move(prepare);
        scene = std::make_unique<ScreensScene>(std::move(content), store);
        scene->Run(0.3);
    }
    engine::World& world() { return scene->world; }
    engine::SaveStore& store() { return world().Get<engine::SaveStore>(); }
    engine::NullAudioBackend& audio() {
        // The cast is unchecked, so the scene has to run on the null backend, which records plays
        // instead of sounding them.
        return static_cast<engine::NullAudioBackend&>(world().Get<engine::Audio>().backend());
    }
    // Adds 1 for each record whose source and clip both match. The count covers everything since
    // the last ClearPlayed, so a test either clears first or compares with an earlier count.
    int Played(const std::string& source, const std::string& clip) {
        int n = 0;
        for (const auto& p : audio().played()) n += p.source == source && p.clip == clip;
        return n;
    }
    SettingController& menu() { return *scene->Find(kMenu)->GetComponent<SettingController>(); }
    const engine::Sprite& Picture(const std::string& toggle) {
        return scene->Find(kMenu + "/Menu/" + toggle + "/Icon")->GetComponent<engine::Image>()->sprite();
    }
    void Open() {
        // The button toggles, so a tap on an open menu would close it. The tap also leaves a click
        // in the played list, which is why tests that count clicks clear the list after Open.
        if (!scene->Shown(kMenu + "/Menu")) scene->Tap(kMenu + "/BtnSetting");
        ASSERT_TRUE(scene->Shown(kMenu + "/Menu"));
    }

    std::unique_ptr<ScreensScene> scene;
};

TEST_F(SettingsTest, AFreshInstallStartsWithEverythingOnAndStoresSoundAndMusicOnly) {
    Build();
    // Here and in the later tests the default passed to Load is the opposite of the expected
    // value, so a key that was never written fails the check instead of passing by its default.
    EXPECT_TRUE(store().Load<bool>("sound", false));
    EXPECT_TRUE(store().Load<bool>("music", false));
    EXPECT_FALSE(store().Exists("vibration"));
    EXPECT_EQ(audio().music(), SoundController::kMusicClip);
    EXPECT_FALSE(audio().musicPaused());
    EXPECT_FALSE(scene->Shown(kMenu + "/Menu")) << "the menu starts closed";
}

TEST_F(SettingsTest, TheSettingsButtonOpensAndClosesTheMenu) {
    Build();
    scene->Tap(kMenu + "/BtnSetting");
    EXPECT_TRUE(scene->Shown(kMenu + "/Menu/BtnMussic"));
    EXPECT_TRUE(menu().isShown());
    scene->Tap(kMenu + "/BtnSetting");
    EXPECT_FALSE(scene->Shown(kMenu + "/Menu"));
    // One click for opening and one for closing.
    EXPECT_EQ(Played("effects", "Sounds/click"), 2);
}

TEST_F(SettingsTest, MusicPausesAndResumesWhereItWasAndIsRemembered) {
    Build();
    Open();
    // The count is taken before the pause, because a restart of the clip would add a play while a
    // resume adds none.
    const int starts = Played("music", SoundController::kMusicClip);
    scene->Tap(kMenu + "/Menu/BtnMussic");
    EXPECT_TRUE(audio().musicPaused());
    EXPECT_FALSE(store().Load<bool>("music", true));
    EXPECT_EQ(Picture("BtnMussic"), menu().UILockMussic);
    scene->Tap(kMenu + "/Menu/BtnMussic");
    EXPECT_FALSE(audio().musicPaused());
    // Resumed, not started again from its beginning.
    EXPECT_EQ(Played("music", SoundController::kMusicClip), starts);
    EXPECT_EQ(Picture("BtnMussic"), menu().UIMussic);
}

TEST_F(SettingsTest, SoundGoesOffAfterTheClickOfItsToggleIsHeard) {
    Build();
    Open();
    audio().ClearPlayed();
    scene->Tap(kMenu + "/Menu/BtnSound");  // the tap and a quarter-second pause
    EXPECT_EQ(Played("effects", "Sounds/click"), 1);
    EXPECT_EQ(Picture("BtnSound"), menu().UILockSound) << "the picture follows the tap at once";
    // The quarter second within the tap and this 0.1 s make 0.35 s, just past the 300 ms delay.
    scene->Run(0.1);
    EXPECT_FALSE(world().Get<engine::Audio>().effects().enabled());
    EXPECT_FALSE(store().Load<bool>("sound", true));
    // Silenced: nothing plays, even a type that has a clip.
    SoundController::I()->PlayOneShot(SoundType::Win, 1.0f);
    scene->Tap(kMenu + "/BtnSetting");
    EXPECT_EQ(Played("effects", "Sounds/win"), 0);
    // Still the one click of the toggle: the tap on the settings button after the switch-off added
    // none.
    EXPECT_EQ(Played("effects", "Sounds/click"), 1);
}

TEST_F(SettingsTest, TurningSoundOnPlaysAClickRightAfter) {
    // Sound was switched off in an earlier run.
    Build({}, [](engine::World& w) { w.Get<engine::SaveStore>().Save("sound", false); });
    EXPECT_FALSE(world().Get<engine::Audio>().effects().enabled());
    Open();
    audio().ClearPlayed();
    EXPECT_EQ(Picture("BtnSound"), menu().UILockSound);
    scene->Tap(kMenu + "/Menu/BtnSound");
    EXPECT_TRUE(store().Load<bool>("sound", false));
    // The tap runs for only a quarter second, less than the 300 ms delay, so switching on has to
    // act at once for this click to be heard.
    EXPECT_EQ(Played("effects", "Sounds/click"), 1);
    EXPECT_EQ(Picture("BtnSound"), menu().UISound);
}

TEST_F(SettingsTest, ASecondTapWithinTheDelayWins) {
    Build();
    Open();
    audio().ClearPlayed();
    scene->DoubleTap(kMenu + "/Menu/BtnSound");
    // Runs far beyond 300 ms, so a switch-off left pending by the first tap would have struck by
    // now and failed the checks below.
    scene->Run(1.0);
    // Both taps were taken: the first one's click, and the second one's as sound stays on.
    EXPECT_EQ(Played("effects", "Sounds/click"), 2);
    EXPECT_TRUE(world().Get<engine::Audio>().effects().enabled());
    EXPECT_TRUE(store().Load<bool>("sound", false));
    EXPECT_TRUE(menu().isSound);
    EXPECT_EQ(Picture("BtnSound"), menu().UISound);
}

TEST_F(SettingsTest, AMenuHiddenWithinTheDelayStillTurnsSoundOff) {
    Build();
    Open();
    // The toggle is tapped; the catalogue then goes away before 300 ms have passed.
    menu().EventBtnSound();
    ASSERT_TRUE(menu().soundOffPending());
    scene->Find("Canvas/PopupChooseModel")->SetActive(false);
    // Nothing runs after SetActive, so the pending switch-off has to be carried out by the hiding
    // itself, not by a timer that runs later.
    EXPECT_FALSE(store().Load<bool>("sound", true));
    EXPECT_FALSE(world().Get<engine::Audio>().effects().enabled());
}

TEST_F(SettingsTest, WithVibrationOffNoButtonPlaysAHaptic) {
    Build();
    Open();
    auto& haptics = world().Get<sdk::HapticsDevice>().recorded();
    haptics.Clear();
    scene->Tap(kMenu + "/Menu/BtnHaptic");
    // The toggle's own click still had vibration on.
    EXPECT_EQ(haptics.played(), std::vector<std::string>{"SoftImpact"});
    EXPECT_FALSE(store().Load<bool>("vibration", true));
    EXPECT_FALSE(SoundController::I()->isVibrationOn());
    scene->Tap(kMenu + "/BtnSetting");
    scene->Tap(ScreensScene::kCategories + "/Vehicle");
    // Two more buttons were tapped, and the count stays at the one haptic of the toggle.
    EXPECT_EQ(haptics.played().size(), 1u);
}

TEST_F(SettingsTest, TheSwitchesAreRememberedAcrossRuns) {
    engine::TempDir dir;
    const auto file = dir.path() / "save.db";
    Build(file);
    Open();
    scene->Tap(kMenu + "/Menu/BtnMussic");
    scene->Tap(kMenu + "/Menu/BtnSound");
    scene->Tap(kMenu + "/Menu/BtnHaptic");
    // Lets the delayed switch-off of sound complete before the scene is torn down, so this test
    // covers the ordinary path and not the one where the menu goes away early.
    scene->Run(0.5);
    Build(file);
    SoundController* sound = SoundController::I();
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->IsMusicOn());
    EXPECT_FALSE(sound->IsSoundOn());
    EXPECT_FALSE(sound->IsVibrationOn());
    // Pausing within a run keeps the clip in place, but a run that begins with music off has no
    // clip at all.
    EXPECT_TRUE(audio().music().empty()) << "music off: nothing starts";
    EXPECT_EQ(Picture("BtnMussic"), menu().UILockMussic);
    EXPECT_EQ(Picture("BtnSound"), menu().UILockSound);
    EXPECT_EQ(Picture("BtnHaptic"), menu().UILockHaptic);
}

// The assists' switches: each starts on, and its off state is kept with its picture.
struct AssistSwitch {
    std::string toggle;
    std::string key;
    // Pointers to members let one test body read a different field of the menu for each switch, as
    // in menu().*sw.on.
    bool SettingController::*on;
    engine::Sprite SettingController::*onPicture;
    engine::Sprite SettingController::*offPicture;
};

// Joins the settings fixture with a parameter, so Build, Open and Picture work unchanged for each
// switch.
class AssistSwitches : public SettingsTest, public ::testing::WithParamInterface<AssistSwitch> {};

TEST_P(AssistSwitches, StartOnAndAreRememberedAcrossRuns) {
    const AssistSwitch& sw = GetParam();
    engine::TempDir dir;
    const auto file = dir.path() / "save.db";
    Build(file);
    EXPECT_TRUE(menu().*sw.on);
    // Checked before Open: the picture has to match the stored state while the menu is still
    // closed.
    EXPECT_EQ(Picture(sw.toggle), menu().*sw.onPicture);
    Open();
    scene->Tap(kMenu + "/Menu/" + sw.toggle);
    EXPECT_EQ(Picture(sw.toggle), menu().*sw.offPicture);
    scene->Run(0.5);
    Build(file);
    EXPECT_FALSE(store().Load<bool>(sw.key, true));
    EXPECT_FALSE(menu().*sw.on);
    EXPECT_EQ(Picture(sw.toggle), menu().*sw.offPicture);
}

// The toggle's name becomes the test's name, so it must be unique in this list and hold only
// characters that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Settings, AssistSwitches,
    ::testing::Values(AssistSwitch{"BtnForgivingTaps", "forgiving_taps", &SettingController::isForgivingTaps,
                                   &SettingController::UIForgivingTaps, &SettingController::UILockForgivingTaps},
                      AssistSwitch{"BtnFindRest", "find_rest_hint", &SettingController::isFindRest,
                                   &SettingController::UIFindRest, &SettingController::UILockFindRest}),
    [](const ::testing::TestParamInfo<AssistSwitch>& info) { return info.param.toggle; });

// Kept apart from the assists above because this switch starts off, while their shared test
// expects on at the first run.
TEST_F(SettingsTest, ColourNumbersStartOffAndTheirSwitchIsRememberedAcrossRuns) {
    engine::TempDir dir;
    const auto file = dir.path() / "save.db";
    Build(file);
    EXPECT_FALSE(menu().isColourNumbers);
    EXPECT_EQ(Picture("BtnColourNumbers"), menu().UILockColourNumbers);
    Open();
    scene->Tap(kMenu + "/Menu/BtnColourNumbers");
    EXPECT_EQ(Picture("BtnColourNumbers"), menu().UIColourNumbers);
    scene->Run(0.5);
    Build(file);
    EXPECT_TRUE(store().Load<bool>("colour_numbers", false));
    EXPECT_TRUE(menu().isColourNumbers);
    EXPECT_EQ(Picture("BtnColourNumbers"), menu().UIColourNumbers);
}

TEST_F(SettingsTest, ATypeWithoutAClipIsLoggedAndPlaysNothing) {
    Build();
    engine::LogCapture log;
    // Starting the scene also starts the music, which is recorded as a play. Without clearing, the
    // check for an empty list would fail.
    audio().ClearPlayed();
    SoundController::I()->PlayOneShot(SoundType::BGMagnet, 1.0f);
    EXPECT_TRUE(log.Contains("SoundCollection does not have BGMagnet"));
    EXPECT_TRUE(audio().played().empty());
}

}  // namespace
}  // namespace game::test
