/*
 * Checks how loading a scene builds its objects, replaces the old ones and spares those marked to
 * be kept. The fixture registers builders for scenes 0 and 1. LoadScene outside a frame takes
 * effect at once, inside a Tick it waits for the frame's end, and LoadSceneAsync advances with the
 * Ticks. The journal shows the order of teardown and waking, and loaded_ records the sceneLoaded
 * signals.
 */
#include <gtest/gtest.h>

#include "engine/core/probe_support.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {
namespace {

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        world_.RegisterScene(0, [this](World& w) {
            w.CreateObject("Loading").AddComponent<Probe>(journal_, "loading");
            GameObject& services = w.CreateObject("Services");
            w.CreateObject("Child", &services.transform()).AddComponent<Probe>(journal_, "service");
        });
        world_.RegisterScene(1, [this](World& w) { w.CreateObject("Game").AddComponent<Probe>(journal_, "game"); });
        // The connection has to be stored, because dropping it would disconnect the listener and
        // leave loaded_ empty.
        connection_ = world_.sceneLoaded.Connect([this](int index) { loaded_.push_back(index); });
    }
    std::vector<std::string> RootNames() const {
        std::vector<std::string> out;
        for (GameObject* go : world_.Roots()) out.push_back(go->name());
        return out;
    }

    Journal journal_;
    World world_;
    std::vector<int> loaded_;
    // Declared last so that it is destroyed first, while the signal inside world_ and the vector
    // its listener fills still exist.
    Signal<int>::Connection connection_;
};

TEST_F(SceneTest, LoadingBuildsTheSceneAndReplacesEverythingNotKept) {
    world_.LoadScene(0);
    EXPECT_EQ(world_.activeScene(), 0);
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Loading", "Services"}));
    // Marking a child keeps its whole root.
    world_.DontDestroyOnLoad(*world_.FindByPath("Services/Child"));
    world_.Tick(0.016);
    journal_.Clear();
    world_.LoadScene(1);
    // The kept root comes first, as it was there before Game was built.
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Services", "Game"}));
    EXPECT_EQ(journal_.Of("loading."), (Lines{"loading.OnDisable", "loading.OnDestroy"}));
    EXPECT_TRUE(journal_.Of("service.").empty());
    // A kept object belongs to no scene any more, which is shown by the index -1.
    EXPECT_EQ(world_.FindByPath("Services")->sceneIndex(), -1);
    EXPECT_EQ(world_.FindByPath("Game")->sceneIndex(), 1);
    EXPECT_EQ(loaded_, (std::vector<int>{0, 1}));
}

TEST_F(SceneTest, ALoadAskedForDuringAFrameHappensAtItsEnd) {
    world_.LoadScene(0);
    Probe* loading = world_.FindObjectOfType<Probe>();
    ASSERT_NE(loading, nullptr);
    // Asks for the load from inside the update phase, so replacing the scene at once would destroy
    // the probe whose hook is still running.
    loading->onUpdate = [this](Probe&) { world_.LoadScene(1); };
    journal_.Clear();
    world_.Tick(0.016);
    EXPECT_EQ(journal_.lines.front(), "loading.Start");
    EXPECT_EQ(world_.activeScene(), 1);
    // The frame finished for the old scene before it was replaced.
    auto at = [&](const std::string& line) {
        // A line that is not in the journal gives the journal's size, which is past the position
        // of any real line.
        return std::find(journal_.lines.begin(), journal_.lines.end(), line) - journal_.lines.begin();
    };
    EXPECT_LT(at("loading.LateUpdate"), at("loading.OnDestroy"));
    EXPECT_LT(at("loading.OnDestroy"), at("game.Awake"));
    EXPECT_EQ(loaded_, (std::vector<int>{0, 1}));
}

TEST_F(SceneTest, AnUnknownSceneIsRefusedWithALogLine) {
    world_.LoadScene(0);
    // Created after the valid load, so it covers the two refused ones.
    LogCapture log;
    world_.LoadScene(7);
    auto op = world_.LoadSceneAsync(9);
    // A refused async load still returns an operation, already done, so a caller waiting on it
    // does not hang.
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(log.Count("scene 7 is not in the build"), 1u);
    EXPECT_EQ(log.Count("scene 9 is not in the build"), 1u);
    EXPECT_EQ(world_.activeScene(), 0);
    EXPECT_EQ(loaded_, (std::vector<int>{0}));
}

TEST_F(SceneTest, AnAsyncLoadReportsProgressAndWaitsForActivation) {
    world_.LoadScene(0);
    auto op = world_.LoadSceneAsync(1);
    // Must be set before the first Tick that could finish the load.
    op->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 5; ++i) {
        world_.Tick(0.016);
        progress.push_back(op->progress);
    }
    // The value rises by 0.3 per Tick and stops at 0.9 on the third; the last two Ticks show that
    // it holds there until activation is allowed.
    EXPECT_EQ(progress, (std::vector<float>{0.3f, 0.6f, 0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(world_.activeScene(), 0);
    op->allowSceneActivation = true;
    world_.Tick(0.016);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(world_.activeScene(), 1);
    // A Tick after completion must not load the scene or emit sceneLoaded again.
    world_.Tick(0.016);
    EXPECT_EQ(loaded_, (std::vector<int>{0, 1})) << "sceneLoaded once per load";
}

}  // namespace
}  // namespace engine
