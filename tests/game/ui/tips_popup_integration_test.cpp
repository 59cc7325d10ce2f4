// The HUD's tips popup pages through its tips with a swipe, as a player turns them.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/gameplay/game_play_controller.h"
#include "game/selection/scroll_view_script.h"
#include "game/ui/popup_ui_game_play.h"
#include "tests/game/selection/screens_scene.h"

namespace game::test {
namespace {

const std::string kTips = ScreensScene::kHud + "/PopupTuT";
const std::string kPages = kTips + "/Card/Pages";

TEST(ScrollViewIndicatorsTest, TheRowIsCentredForOddAndEvenCounts) {
    EXPECT_FLOAT_EQ(ScrollViewScript::FirstIndicatorX(3, 1.0f), -1.0f);  // -1, 0, 1
    EXPECT_FLOAT_EQ(ScrollViewScript::FirstIndicatorX(4, 1.0f), -2.0f);  // -2, -1, 0, 1
    EXPECT_FLOAT_EQ(ScrollViewScript::FirstIndicatorX(1, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(ScrollViewScript::FirstIndicatorX(0, 1.0f), 0.0f);
}

class TipsPopupTest : public ::testing::Test {
protected:
    TipsPopupTest() : scene({{{TypeCatergory::Vehicle, {TypeModel::Car}}}, {}, {}, {}, 1, 3, {}}) {
        scene.OpenFromCatalogue(TypeCatergory::Vehicle, TypeModel::Car);
        EXPECT_TRUE(scene.RunUntil([&] { return scene.session().isIsPlay; }, 2));
        scene.Run(0.5);
        scene.Tap(ScreensScene::kHud + "/GroupUIPlay/BtnTips");
        EXPECT_TRUE(scene.Shown(kTips));
        scene.Run(0.2);
    }
    ScrollViewScript& pager() { return *scene.Find(kPages)->GetComponent<ScrollViewScript>(); }
    float StripX() { return engine::RectTransform::Of(*scene.Find(kPages)).anchoredPosition().x; }
    // A horizontal swipe across the middle of the card, `dx` screen pixels (negative: left).
    void Swipe(float dx) {
        const glm::vec2 mid = scene.ScreenCenter(kPages + "/Page/Text");
        const glm::vec2 from{540 - dx / 2, mid.y};
        scene.Drag(from, from + glm::vec2(dx, 0), 10);
        scene.Run(1.5);
    }
    glm::vec4 DotColor(int i) {
        return scene.world.Resolve(pager().indicators[size_t(i)])->GetComponent<engine::Image>()->color();
    }

    ScreensScene scene;
};

TEST_F(TipsPopupTest, PagesTurnOneAtATimeAndStopAtBothEnds) {
    ScrollViewScript& p = pager();
    ASSERT_EQ(p.maxScreens, 4);
    ASSERT_EQ(p.indicators.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        auto& dot = engine::RectTransform::Of(*scene.world.Resolve(p.indicators[size_t(i)]));
        EXPECT_FLOAT_EQ(dot.anchoredPosition().x, float(i - 2) * p.distanceBetweenIndicators);
    }
    EXPECT_EQ(DotColor(0), p.selectedColor);
    EXPECT_EQ(DotColor(1), p.blankColor);

    struct Step {
        float dx;
        int page;
    };
    const Step steps[] = {
        {300, 1},   // rightward on the first page: stays
        {-60, 1},   // too short: springs back
        {-400, 2},  // a full swipe left turns one page
        {-400, 3},
        {-400, 4},
        {-400, 4},  // the last page stays
        {80, 4},    // too short the other way
        {400, 3},
        {400, 2},
    };
    for (const Step& s : steps) {
        Swipe(s.dx);
        SCOPED_TRACE(testing::Message() << "swipe " << s.dx);
        EXPECT_EQ(p.currentScreenNum, s.page);
        EXPECT_NEAR(StripX(), -float(s.page - 1) * p.twoObjectsDistance, 0.5f);
        EXPECT_FALSE(p.performLerp);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(DotColor(i), i + 1 == s.page ? p.selectedColor : p.blankColor);
    }
    // A page's own button still closes the popup after paging.
    scene.Tap(kPages + "/Page2/BtnClose");
    EXPECT_FALSE(scene.Shown(kTips));
}

}  // namespace
}  // namespace game::test
