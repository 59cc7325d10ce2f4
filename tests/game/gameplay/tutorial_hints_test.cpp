// The gameplay tutorial's steps: which hint each step shows or hides, when the tutorial counts
// as finished, and that a finished tutorial stays finished.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/world.h"
#include "engine/store/save_store.h"
#include "game/data/key_save_manager.h"
#include "game/gameplay/tutorial_hints.h"

namespace game::test {
namespace {

class Owner : public engine::Component {};

class TutorialHintsTest : public ::testing::Test {
protected:
    TutorialHintsTest() {
        owner = &world.CreateObject("Session").AddComponent<Owner>();
        for (engine::ObjectId* id : {&tapHand, &turnHand, &autoFillHint}) {
            engine::GameObject& go = world.CreateObject("Hint");
            go.SetActive(false);
            *id = go.id();
        }
        hints.emplace(*owner, tapHand, turnHand, autoFillHint);
    }
    bool Shown(engine::ObjectId id) { return world.Resolve(id)->activeSelf(); }
    // Which hints are up: tap hand, turn hand, auto-fill hint.
    std::vector<bool> Up() { return {Shown(tapHand), Shown(turnHand), Shown(autoFillHint)}; }
    bool Finished() { return world.Get<engine::SaveStore>().Load<bool>(KeySaveManager::KeyTut, false); }

    engine::World world;
    Owner* owner = nullptr;
    engine::ObjectId tapHand, turnHand, autoFillHint;
    std::optional<TutorialHints> hints;
};

TEST_F(TutorialHintsTest, ATapThenATurnWalkThroughTheHandsAndFinish) {
    hints->Begin();
    EXPECT_EQ(Up(), (std::vector<bool>{true, false, false}));
    hints->Turned();  // out of turn: the turn hand is not up yet
    EXPECT_EQ(Up(), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(Finished());
    hints->Tapped();
    EXPECT_EQ(Up(), (std::vector<bool>{false, true, false}));
    hints->Tapped();  // a second tap changes nothing
    EXPECT_EQ(Up(), (std::vector<bool>{false, true, false}));
    hints->Turned();
    EXPECT_EQ(Up(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(Finished());
    EXPECT_TRUE(hints->Done());
}

TEST_F(TutorialHintsTest, ClosingTheAutoFillHintFinishesOnlyWhenItIsUp) {
    hints->AutoFillHintClosed();
    EXPECT_FALSE(Finished());
    world.Resolve(autoFillHint)->SetActive(true);
    hints->AutoFillHintClosed();
    EXPECT_FALSE(Shown(autoFillHint));
    EXPECT_TRUE(Finished());
}

TEST_F(TutorialHintsTest, AFinishedTutorialShowsNothingAndNoStepMovesAHint) {
    world.Get<engine::SaveStore>().Save(KeySaveManager::KeyTut, true);
    hints->Begin();
    EXPECT_EQ(Up(), (std::vector<bool>{false, false, false}));
    world.Resolve(tapHand)->SetActive(true);  // left up by the scene
    world.Resolve(autoFillHint)->SetActive(true);
    const std::vector<std::function<void()>> steps = {[&] { hints->Tapped(); }, [&] { hints->Turned(); },
                                                      [&] { hints->AutoFillHintClosed(); }};
    for (const auto& step : steps) step();
    EXPECT_EQ(Up(), (std::vector<bool>{true, false, true}));
}

// A part change advances the tutorial by one hand when the last press saw more than 3 marbles
// in the bucket; otherwise it only sets the count so that the next part change does.
TEST_F(TutorialHintsTest, APartChangeAdvancesByTheBucketCountTheLastPressSaw) {
    struct Case {
        int count;
        int countAfter;
        std::vector<bool> upAfter;
    };
    const std::vector<Case> cases = {
        {0, 5, {true, false, false}},
        {3, 5, {true, false, false}},
        {4, 4, {false, true, false}},
        {40, 40, {false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        world.Resolve(tapHand)->SetActive(true);
        world.Resolve(turnHand)->SetActive(false);
        int count = c.count;
        hints->PartChanged(count);
        EXPECT_EQ(count, c.countAfter);
        EXPECT_EQ(Up(), c.upAfter);
        EXPECT_FALSE(Finished());
    }
    // From the turn hand, the next such change finishes the tutorial.
    int count = 5;
    hints->PartChanged(count);
    EXPECT_TRUE(Finished());
    EXPECT_EQ(Up(), (std::vector<bool>{false, false, false}));
}

}  // namespace
}  // namespace game::test
