// The connectivity gate over the real game scene: shown and holding the session while the
// device is offline (when remote values ask for a connection), gone when it is back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/net/network_reachability.h"
#include "engine/platform/system_opener.h"
#include "engine/ui/text.h"
#include "game/ads/ads_service.h"
#include "game/app/panel_no_internet.h"
#include "game/gameplay/game_play_controller.h"
#include "game/services/remote_values.h"
#include "game/services/services.h"
#include "tests/game/data/content_fixture.h"
#include "tests/game/selection/screens_scene.h"

namespace game::test {
namespace {

using engine::Reachability;

// Counts the requests to start the ads, so a test can tell how often the network's return led to
// one. In these tests one offline spell that ends adds one to the count, and going offline adds
// nothing.
class CountingAds : public NullAdsService {
public:
    using NullAdsService::NullAdsService;
    void TryInitAndRequestAd() override { ++inits; }
    int inits = 0;
};

// The value is read anew on each call, so a test can flip offlineGate in the middle of a run and
// the gate meets the new answer on a later frame.
class SwitchableRemote : public NullRemoteValues {
public:
    bool offline_play_on_off() const override { return offlineGate; }
    bool offlineGate = true;
};

const std::string kGate = "Canvas/PanelNoInternet";

class ConnectivityGateTest : public ::testing::Test {
protected:
    // The scene comes first because the services belong to its world. The content is one category
    // with one model, and both fakes are in their slots before any test body runs.
    ConnectivityGateTest() : scene({{{TypeCatergory::Vehicle, {TypeModel::Car}}}, {}, {}, {}, 1, 3, {}}) {
        Services& services = Services::Of(scene.world);
        ads = std::make_shared<CountingAds>(services.nextFrame());
        services.adsSlot().Install(ads);
        services.remoteSlot().Install(remote);
    }
    PanelNoInternet& gate() { return *scene.Find(kGate)->GetComponent<PanelNoInternet>(); }
    engine::NetworkReachability& net() { return scene.world.Get<engine::NetworkReachability>(); }
    // The short run gives the gate frames in which to see the new state; checks made right after
    // SetReachability would still see the old panel.
    void Network(Reachability r) {
        net().SetReachability(r);
        scene.Run(0.1);
    }
    // Returns void because an ASSERT inside it leaves this helper only. The wait is for isIsPlay,
    // so a test starts with play under way and not with the model still opening.
    void Open() {
        scene.OpenFromCatalogue(TypeCatergory::Vehicle, TypeModel::Car);
        ASSERT_TRUE(scene.RunUntil([&] { return scene.session().isIsPlay; }, 2));
        scene.Run(0.3);
    }

    ScreensScene scene;
    std::shared_ptr<CountingAds> ads;
    // Filled by its initialiser before the constructor's body runs, so the pointer installed there
    // is not null.
    std::shared_ptr<SwitchableRemote> remote = std::make_shared<SwitchableRemote>();
};

TEST_F(ConnectivityGateTest, OfflineHoldsThePlayAndTheNetworkReleasesIt) {
    Open();
    // Play has to start unpaused, or the pause seen below would prove nothing about the gate.
    ASSERT_FALSE(scene.session().isPause);
    Network(Reachability::NotReachable);
    EXPECT_TRUE(gate().isShow);
    EXPECT_TRUE(scene.Shown(kGate + "/Content"));
    EXPECT_TRUE(scene.session().isPause);
    // Nothing under the gate takes a tap.
    scene.Tap(kGate + "/Content/Card/Body");
    EXPECT_TRUE(gate().isShow);

    // Either kind of connection must release the gate. Each pass ends offline again, so the next
    // one starts with the gate up; the final loss has no return, which leaves two returns and so
    // two ad starts.
    for (Reachability back : {Reachability::ReachableViaCarrierDataNetwork, Reachability::ReachableViaLocalAreaNetwork}) {
        Network(back);
        EXPECT_FALSE(gate().isShow);
        EXPECT_FALSE(scene.Shown(kGate + "/Content"));
        EXPECT_FALSE(scene.session().isPause);
        Network(Reachability::NotReachable);
        EXPECT_TRUE(gate().isShow);
    }
    EXPECT_EQ(ads->inits, 2);
}

TEST_F(ConnectivityGateTest, ThePauseItFoundIsThePauseItLeaves) {
    Open();
    scene.session().isPause = true;  // held by something else, e.g. a popup
    Network(Reachability::NotReachable);
    ASSERT_TRUE(gate().isShow);
    Network(Reachability::ReachableViaLocalAreaNetwork);
    EXPECT_FALSE(gate().isShow);
    // The gate must put back the pause it found, here true, and not simply clear it, or play would
    // run on under the popup that holds it.
    EXPECT_TRUE(scene.session().isPause);
}

TEST_F(ConnectivityGateTest, WithTheSwitchOffOfflinePlayGoesOn) {
    remote->offlineGate = false;
    Open();
    Network(Reachability::NotReachable);
    EXPECT_FALSE(gate().isShow);
    EXPECT_FALSE(scene.session().isPause);
    // The switch only opens the gate; once shown, only a connection closes it.
    remote->offlineGate = true;
    // The network has not changed since the last check. The gate opens because it looks at the
    // switch again while the device stays offline.
    scene.Run(0.1);
    ASSERT_TRUE(gate().isShow);
    remote->offlineGate = false;
    // Longer than the other waits, so a gate that wrongly followed the switch would have time to
    // close.
    scene.Run(0.5);
    EXPECT_TRUE(gate().isShow);
    Network(Reachability::ReachableViaLocalAreaNetwork);
    EXPECT_FALSE(gate().isShow);
}

TEST_F(ConnectivityGateTest, OnTheCatalogueItHoldsNoSession) {
    Network(Reachability::NotReachable);
    ASSERT_TRUE(gate().isShow);
    // No model is open and the session's object is inactive, so there is no play to pause; the
    // gate must still show and close without touching isPause.
    EXPECT_FALSE(scene.session().gameObject().activeSelf());
    Network(Reachability::ReachableViaLocalAreaNetwork);
    EXPECT_FALSE(gate().isShow);
    EXPECT_FALSE(scene.session().isPause);
    EXPECT_EQ(ads->inits, 1);
}

TEST_F(ConnectivityGateTest, AFlappingProbeNeedsTwoLostLooksToGate) {
    Open();
    // Lifts any fixed state, so the answers fed in below decide what the gate sees.
    net().ClearOverride();
    const Reachability looks[] = {Reachability::NotReachable, Reachability::ReachableViaLocalAreaNetwork,
                                  Reachability::NotReachable, Reachability::ReachableViaLocalAreaNetwork};
    // Each lost look is followed by a good one, so the losses never come two in a row. Two losses
    // in total are not enough: a good answer starts the count again.
    for (Reachability r : looks) {
        net().TakeAnswer(r);
        scene.Run(0.1);
        EXPECT_FALSE(gate().isShow);
    }
    net().TakeAnswer(Reachability::NotReachable);
    net().TakeAnswer(Reachability::NotReachable);
    scene.Run(0.1);
    EXPECT_TRUE(gate().isShow);
    // Closing is quicker than opening, as a single good answer is enough.
    net().TakeAnswer(Reachability::ReachableViaLocalAreaNetwork);
    scene.Run(0.1);
    EXPECT_FALSE(gate().isShow);
}

TEST_F(ConnectivityGateTest, TheButtonOpensTheNetworkSettingsOrSaysWhatToDo) {
    Network(Reachability::NotReachable);
    auto& opener = scene.world.Get<engine::SystemOpener>();
    std::vector<engine::SystemOpener::Command> started;
    // Records the command in place of starting a program on the machine, and returns true as a
    // successful start would.
    opener.start = [&](const engine::SystemOpener::Command& c) {
        started.push_back(c);
        return true;
    };
    // Copied into a string because the pointer from getenv may not survive the setenv below.
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // A folder of this run's own: another build's run of this test fills and removes its own.
    ScratchDir binDir;
    const auto bin = binDir.path();
    // The search path is now one empty folder, so the result does not depend on what the machine
    // has installed.
    setenv("PATH", bin.c_str(), 1);
    auto* hint = scene.Find(kGate + "/Content/Card/Hint")->GetComponent<engine::Text>();

    // No settings program: the panel says what to do.
    scene.Tap(kGate + "/Content/Card/BtnOk");
    EXPECT_TRUE(started.empty());
    EXPECT_NE(hint->text().find("network settings"), std::string::npos);

    // One of the known programs on PATH: it is started, with no shell and nothing from outside.
    const auto program = bin / "nm-connection-editor";
    std::ofstream(program) << "#!/bin/sh\n";
    // Gives the owner the right to execute it, as a real program would have. The stream above is a
    // temporary, so the file is already written and closed here.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    scene.Tap(kGate + "/Content/Card/BtnOk");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], engine::SystemOpener::Command{"nm-connection-editor"});
    EXPECT_TRUE(gate().isShow);  // the gate stays until the network is back

    // The environment belongs to the whole process, so later tests would otherwise search the
    // scratch folder.
    setenv("PATH", savedPath.c_str(), 1);
}

}  // namespace
}  // namespace game::test
