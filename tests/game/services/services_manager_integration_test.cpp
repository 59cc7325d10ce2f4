// The service bootstrap: the persistent services object, the dependency check that starts
// remote configuration once, attribution and the social service's hold on the game clock.
#include "game/services/services_manager.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/faults/fault_injector.h"
#include "engine/log/log.h"
#include "game/services/attribution_manager.h"
#include "game/services/bootstrapper_3rd.h"
#include "game/services/remote_config_control.h"
#include "game/services/services.h"
#include "game/services/social_manager.h"

namespace game::test {
namespace {

class Bootstrap : public ::testing::Test {
protected:
    // The fault is set before Execute, so that the very first dependency check already meets it.
    // ASSERT_TRUE returns from the function it stands in, which therefore has to return void.
    void Boot(const char* dependencyFault = nullptr) {
        if (dependencyFault) {
            ASSERT_TRUE(Services::Of(world).faults().SetFromText(std::string("services.dependencies ") + dependencyFault,
                                                                 nullptr));
        }
        services = &Bootstrapper3rd::Execute(world);
    }
    void Run(double seconds) {
        // Half a frame is added so that the cut to int rounds to the nearest frame: 0.1 s gives
        // 6.5, hence 6 frames.
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) world.Tick(1.0 / 60);
    }
    ServicesManager& manager() { return *services->GetComponent<ServicesManager>(); }
    // Counts starts by the log line of a fetch, so a change of that text has to be made here too.
    size_t RemoteStarts() { return log.Count("Fetching data..."); }

    engine::LogCapture log;
    engine::World world;
    engine::GameObject* services = nullptr;
};

TEST_F(Bootstrap, TheServicesObjectIsMadeOnceAndOutlivesSceneLoads) {
    // The scene is empty, so whatever is found after the load must have survived it.
    world.RegisterScene(0, [](engine::World&) {});
    Boot();
    EXPECT_EQ(&Bootstrapper3rd::Execute(world), services);
    world.LoadScene(0);
    Run(0.1);
    ASSERT_NE(world.FindObjectOfType<ServicesManager>(), nullptr);
    EXPECT_NE(world.FindObjectOfType<RemoteConfigControl>(), nullptr);
    EXPECT_EQ(&Services::Of(world).remote(), static_cast<RemoteValues*>(world.FindObjectOfType<RemoteConfigControl>()));
}

TEST_F(Bootstrap, DependenciesAtTheFirstCheckStartRemoteConfigurationOnce) {
    Boot();
    // Checks come a second apart, so five seconds would show further ones if the first success did
    // not end them.
    Run(5);
    EXPECT_TRUE(manager().isInitialized);
    EXPECT_EQ(manager()._timeInit, 1);
    EXPECT_EQ(RemoteStarts(), 1u);
}

TEST_F(Bootstrap, ThreeMissedChecksThenTheFourthStartsItAndNoFifthRuns) {
    Boot("fail 1 MissingDependencies times 3");
    // The checks at 0, 1 and 2 s have failed by now and the fourth, at 3 s, is still to come.
    Run(2.5);
    EXPECT_FALSE(manager().isInitialized);
    EXPECT_EQ(RemoteStarts(), 0u);
    EXPECT_EQ(log.Count("could not resolve all dependencies: MissingDependencies"), 3u);
    // Far longer than the fourth check needs, so a fifth would be counted.
    Run(10);
    EXPECT_TRUE(manager().isInitialized);
    EXPECT_EQ(manager()._timeInit, 4);
    EXPECT_EQ(RemoteStarts(), 1u);
}

TEST_F(Bootstrap, NeverAvailableMeansSixtyChecksAndThenNone) {
    Boot("fail 2 Unavailable");
    // Sixty checks from 0 s on end at 59 s; the remaining time would reveal a sixty-first.
    Run(75);
    EXPECT_FALSE(manager().isInitialized);
    EXPECT_EQ(manager()._timeInit, 60);
    EXPECT_EQ(log.Count("could not resolve all dependencies"), 60u);
    EXPECT_EQ(RemoteStarts(), 0u);
}

TEST_F(Bootstrap, SlowChecksThatAllSucceedStillStartRemoteConfigurationOnce) {
    Boot("late 2.5");
    // The three answers come at about 2.5, 3.5 and 4.5 s, all within this run. Each one reports
    // success, but just the first may start the fetch.
    Run(8);
    EXPECT_TRUE(manager().isInitialized);
    EXPECT_EQ(manager()._timeInit, 3) << "checks at 0, 1 and 2 s; the first answers at 2.5 s";
    EXPECT_EQ(log.Count("dependencies available"), 3u);
    EXPECT_EQ(RemoteStarts(), 1u);
}

TEST_F(Bootstrap, AttributionWithoutAKeyIsNotStartedAndSaysSoOnce) {
    Boot();
    AttributionManager& a = *services->GetComponent<AttributionManager>();
    a.Init();
    EXPECT_FALSE(a.started());
    EXPECT_EQ(log.Count("attribution is not started"), 1u);

    a.devKey = "key";
    // Called twice with a key in place: the second call must find it started and log nothing more.
    a.Init();
    a.Init();
    EXPECT_TRUE(a.started());
    EXPECT_EQ(log.Count("Attribution: started"), 1u);
    EXPECT_TRUE(log.Contains("onConversionDataSuccess"));
}

TEST_F(Bootstrap, TheSocialServiceStopsTheGameClockWhileItCoversTheGame) {
    Boot();
    Run(0.1);
    SocialManager& social = *services->GetComponent<SocialManager>();
    EXPECT_TRUE(social.initialised());
    social.OnGameVisibility(false);
    // Taken once the clock is held. The world is still ticked for 60 frames below, yet game time
    // must not move at all.
    const double before = world.clock().time();
    Run(1);
    EXPECT_DOUBLE_EQ(world.clock().time(), before);
    social.OnGameVisibility(true);
    Run(1);
    // A tenth of a second is left for rounding and for the frame in which the clock resumes.
    EXPECT_GT(world.clock().time(), before + 0.9);
}

TEST_F(Bootstrap, ASocialServiceThatFailsToStartIsOneLogLine) {
    // Set here and not through Boot, whose argument goes to the dependency check alone; it must
    // come before Boot all the same.
    ASSERT_TRUE(Services::Of(world).faults().SetFromText("social.init fail", nullptr));
    Boot();
    Run(0.1);
    EXPECT_FALSE(services->GetComponent<SocialManager>()->initialised());
    EXPECT_EQ(log.Count("the social service failed to initialise"), 1u);
}

}  // namespace
}  // namespace game::test
