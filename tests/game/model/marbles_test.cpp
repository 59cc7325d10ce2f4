/*
 * Drives single marbles of a small one-part model through highlighting, dimming, colouring,
 * claiming and resetting, and checks the two results that matter: the material shown and
 * isFillColor. The two can differ, since a claimed marble counts as filled while it still shows
 * the base look. The remaining cases cover colour number 0 and reading the number from a material
 * name.
 */
#include "game/model/marbles.h"

#include <gtest/gtest.h>

#include "tests/game/model/model_fixture.h"

namespace game::test {
namespace {

class MarblesTest : public ModelFixture {
protected:
    // One part with marbles of colours 0, 3 and 3.
    PartTheModel& Part() {
        auto t = MakeTemplate({MakePart("Only", 0, 0.0f, {0, 3, 3})});
        return *Open(t, FreshRecord(t)).Part(0);
    }
    uint16_t Palette(int n) const { return asset->listMaterials[size_t(n)]; }
};

TEST_F(MarblesTest, LooksFollowTheFourStates) {
    struct Step {
        const char* what;
        void (*act)(Marbles&, uint16_t explicitMaterial);
        bool claimedBefore;
        bool filledAfter;
        // Indexes the looks array built in the loop below, so both must keep the same order.
        int look;  // 0 base, 1 dimmed, 2 highlighted, 3 own colour, 4 the explicit material
    };
    const Step steps[] = {
        {"highlight", [](Marbles& m, uint16_t) { m.ChangeColorChoose(); }, false, false, 2},
        {"dim", [](Marbles& m, uint16_t) { m.ChangeColorDefault(); }, false, false, 1},
        {"highlight claimed", [](Marbles& m, uint16_t) { m.ChangeColorChoose(); }, true, true, 0},
        {"dim claimed", [](Marbles& m, uint16_t) { m.ChangeColorDefault(); }, true, true, 0},
        {"colour", [](Marbles& m, uint16_t) { m.ChangeColor(false); }, false, true, 3},
        {"colour again", [](Marbles& m, uint16_t) { m.ChangeColor(false); m.ChangeColor(false); }, false, true, 3},
        {"explicit material", [](Marbles& m, uint16_t x) { m.ChangeColor(false, x); }, false, true, 4},
        {"claim", [](Marbles& m, uint16_t) { m.UnOnClick(); }, false, true, 0},
        {"reset", [](Marbles& m, uint16_t) { m.ChangeColor(false); m.ResetMark(); }, false, false, 0},
    };
    PartTheModel& part = Part();
    for (const Step& s : steps) {
        Marbles& m = part.MarblesList[1];
        // All steps share one marble, so it is put back to base first; otherwise the fill flag of
        // one step would leak into the next.
        m.ResetMark();
        if (s.claimedBefore) m.UnOnClick();
        s.act(m, Palette(9));
        // Marble 1 has Number 3, so its highlight is pending material 3 and its own colour is
        // palette entry 3.
        const uint16_t looks[] = {Palette(0), asset->MaterialBlackDefault, asset->listPendingMaterials[size_t(m.Number)], Palette(3),
                                  Palette(9)};
        EXPECT_EQ(m.material(), looks[s.look]) << s.what;
        EXPECT_EQ(m.isFillColor, s.filledAfter) << s.what;
    }
}

// For number 0 the own colour and the base look are the same palette entry, so the material alone
// cannot tell whether such a marble is filled. Highlighting first makes sure that ChangeColor
// really replaces a different look.
TEST_F(MarblesTest, NumberZeroIsColouredWithTheBaseLook) {
    PartTheModel& part = Part();
    part.MarblesList[0].ChangeColorChoose();
    part.MarblesList[0].ChangeColor(false);
    EXPECT_EQ(part.MarblesList[0].material(), Palette(0));
}

TEST_F(MarblesTest, PreparationInPlaceReadsTheNumberAndShowsBase) {
    PartTheModel& part = Part();
    Marbles& m = part.MarblesList[2];
    m.ChangeColor(false);
    EXPECT_TRUE(m.SetUpCompoment("M07_Green"));
    EXPECT_EQ(m.Number, 7);
    EXPECT_FALSE(m.isFillColor);
    EXPECT_EQ(m.material(), Palette(0));
    EXPECT_TRUE(m.SetUpCompoment("Mxy"));  // it has a number already: kept
    EXPECT_EQ(m.Number, 7);
    // With -1 the marble has no number to fall back on, so a name without digits now makes the
    // set-up fail.
    m.Number = -1;
    EXPECT_FALSE(m.SetUpCompoment("Mxy"));
}

}  // namespace
}  // namespace game::test
