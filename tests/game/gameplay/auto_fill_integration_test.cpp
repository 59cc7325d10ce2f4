// The auto-fill buttons in the real game scene: the 8 s cooldown of the on button, the off
// button and the remote switch that disables it, and what pauses the fill.
#include "engine/store/save_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/key_save_manager.h"
#include "game/gameplay/button_cooldown.h"
#include "game/services/services.h"
#include "tests/game/gameplay/session_scene.h"

namespace game::test {
namespace {

class Remote : public NullRemoteValues {
public:
    bool on = true;
    bool auto_fill_on_off() const override { return on; }
};

class AutoFill : public ::testing::Test {
protected:
    AutoFill() { scene.world.Get<engine::SaveStore>().Save(KeySaveManager::KeyTut, true); }

    void OpenCar() {
        scene.Open(TypeModel::Car);
        scene.Run(1.0);
    }
    ButtonCooldown& on() { return *scene.objects.autoFillOn.Get(); }
    bool OffShown() { return scene.world.Resolve(scene.objects.autoFillOff)->activeSelf(); }

    SessionScene scene{{{TypeModel::Car, MakeGridModel("Car", {GridPart{{{1, 1, 1, 1, 1, 1, 1, 1}}}})}}};
};

TEST_F(AutoFill, TheOnButtonIsBlockedForEightSecondsOfGameTime) {
    OpenCar();
    ASSERT_TRUE(on().gameObject().activeSelf());
    EXPECT_TRUE(on().isCooldown);
    on().OnPressed();
    EXPECT_FALSE(scene.session().isTest());
    scene.Run(7.2);  // 8.2 s since the button was shown
    ASSERT_FALSE(on().isCooldown);
    on().OnPressed();
    EXPECT_TRUE(scene.session().isTest());
    EXPECT_FALSE(on().gameObject().activeSelf());
    EXPECT_TRUE(OffShown());

    scene.session().OnClickBtnAutoFillTestOff();
    EXPECT_FALSE(scene.session().isTest());
    ASSERT_TRUE(on().gameObject().activeSelf());
    // A second toggle waits the whole cooldown again; a stopped clock does not count.
    scene.world.clock().SetTimeScale(0);
    scene.Run(10.0);
    scene.world.clock().SetTimeScale(1);
    scene.Run(7.9);
    on().OnPressed();
    EXPECT_FALSE(scene.session().isTest());
    scene.Run(0.2);
    on().OnPressed();
    EXPECT_TRUE(scene.session().isTest());
}

TEST_F(AutoFill, TheCountdownShowsTheNearestWholeSecondHalvesToEven) {
    OpenCar();
    scene.session().OnClickButtonAutofill();
    scene.session().OnClickBtnAutoFillTestOff();
    ButtonCooldown& b = on();
    struct Case {
        float left;
        const char* shown;
    };
    for (Case c : {Case{7.6f, "8"}, Case{7.5f, "8"}, Case{7.4f, "7"}, Case{6.5f, "6"}, Case{0.4f, "0"}}) {
        b.isCooldown = true;
        b.cooldownTimer = c.left + scene.world.clock().deltaTime();
        b.ApplyCooldown();
        EXPECT_EQ(b.cooldownText, c.shown) << c.left;
    }
}

TEST_F(AutoFill, TheCooldownIsARingFilledByTheTimeLeftWithWhiteShadowedDigits) {
    OpenCar();
    ButtonCooldown& b = on();
    b.isCooldown = true;
    b.cooldownTimer = 4.0f + scene.world.clock().deltaTime();
    b.ApplyCooldown();
    auto* ring = scene.world.Resolve(b.imageCooldown)->GetComponent<engine::Image>();
    ASSERT_NE(ring, nullptr);
    EXPECT_NEAR(ring->fillAmount(), 0.5f, 0.01f);
    // Drawn in child order: the shadow first, dark; the digits over it, white.
    auto texts = scene.world.Resolve(b.textCooldown)->GetComponentsInChildren<engine::Text>(true);
    ASSERT_EQ(texts.size(), 2u);
    for (engine::Text* t : texts) EXPECT_EQ(t->text(), "4");
    EXPECT_LT(texts[0]->color().r, 0.2f);
    EXPECT_EQ(texts[1]->color(), glm::vec4(1.0f));
    // Under them a dark disc, so the white digits never stand on the white button.
    auto* disc = scene.world.Resolve(b.textCooldown)->GetComponentInChildren<engine::Image>(true);
    ASSERT_NE(disc, nullptr);
    EXPECT_LT(disc->color().r + disc->color().g + disc->color().b, 1.2f);
    EXPECT_GT(disc->color().a, 0.8f);
    // No picture-less icon of the button's own, which would cover the wand with a square.
    EXPECT_EQ(b.transform().Find("Icon"), nullptr);
}

TEST_F(AutoFill, TheOffButtonDoesNothingWhenRemoteConfigTurnsItOff) {
    auto remote = std::make_shared<Remote>();
    remote->on = false;
    Services::Of(scene.world).remoteSlot().Install(remote);
    OpenCar();
    scene.session().OnClickButtonAutofill();
    scene.session().OnClickBtnAutoFillTestOff();
    EXPECT_TRUE(scene.session().isTest());
    EXPECT_TRUE(OffShown());
    remote->on = true;
    scene.session().OnClickBtnAutoFillTestOff();
    EXPECT_FALSE(scene.session().isTest());
}

TEST_F(AutoFill, APausedFillWaitsAndGoesOnWhenResumed) {
    OpenCar();
    auto& s = scene.session();
    s.OnClickButtonAutofill();
    scene.Run(0.2);
    s.isPauseAutoFill = true;
    scene.Run(1.0);
    const int claimed = scene.Claimed(0);
    scene.Run(2.0);
    EXPECT_EQ(scene.Claimed(0), claimed);
    s.isPauseAutoFill = false;
    EXPECT_TRUE(scene.RunUntil([&] { return scene.record(TypeModel::Car).IsDone; }, 5.0));
}

TEST_F(AutoFill, LeavingTheSessionSwitchesAutoFillOff) {
    OpenCar();
    scene.session().OnClickButtonAutofill();
    scene.Run(0.3);
    scene.Close();
    EXPECT_FALSE(scene.session().isTest());
    EXPECT_FALSE(scene.session().isAutoFill);
    scene.Open(TypeModel::Car);
    const int claimed = scene.Claimed(0);
    scene.Run(2.0);
    EXPECT_EQ(scene.Claimed(0), claimed);
}

}  // namespace
}  // namespace game::test
