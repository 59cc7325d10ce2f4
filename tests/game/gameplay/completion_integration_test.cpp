// The end of a model in the real game scene: what is sent and saved, the win view set-up, and
// a finished model opened again.
#include <string>
#include <vector>

#include "engine/store/save_store.h"
#include "game/app/state_dump.h"
#include "game/data/persisted_keys.h"
#include "game/data/progress_record_store.h"
#include "game/model/part_the_model.h"
#include "game/selection/process_controller.h"
#include "game/services/services.h"
#include "game/view/rotate_with_mouse.h"
#include "tests/game/gameplay/session_scene.h"

namespace game::test {
namespace {

// Records what the session sends; the real journal is the services' business.
class SentEvents : public NullAnalytics {
public:
    std::vector<std::string> events, checkpoints;
    // The names are copied into strings, because a view may not outlive the call. Overriding this
    // overload hides the others of that name in the base, which the using-declaration below brings
    // back.
    void LogEvent(std::string_view name) override { events.emplace_back(name); }
    void LogEventCheckPoint(std::string_view name) override { checkpoints.emplace_back(name); }
    using NullAnalytics::LogEvent;
};

// An ad layer with nothing to show, keeping the "is_tutorial" flag.
class QuietAds : public NullAdsService {
public:
    using NullAdsService::NullAdsService;
    // Starts true so that a test can see the first win clear it.
    bool tutorial = true;
    // Tests flip this during a run to take the device offline and back.
    bool online = true;
    int interstitialAsks = 0;
    bool IsReadyToShowInterstitail(bool, bool) override {
        ++interstitialAsks;
        return false;
    }
    bool AdsRewardedRedy() const override { return false; }
    bool CheckInternet() const override { return online; }
    bool IsTutorial() const override { return tutorial; }
    void SetIsTutorial(bool v) override { tutorial = v; }
};

class Completion : public ::testing::Test {
protected:
    Completion() {
        Services::Of(scene.world).analyticsSlot().Install(&sent);
        Services::Of(scene.world).adsSlot().Install(&ads);
    }
    // Plays a model to its end by auto-fill, then runs on for 1.5 s so that the win sequence is
    // over. A failed ASSERT in here returns from Finish alone; the calling test carries on.
    void Finish(TypeModel model) {
        scene.Open(model);
        scene.Run(0.2);
        scene.session().OnClickButtonAutofill();
        ASSERT_TRUE(scene.RunUntil([&] { return scene.record(model).IsDone; }, 30.0));
        scene.Run(1.5);
    }
    int Count(const std::vector<std::string>& v, const std::string& what) {
        return int(std::count(v.begin(), v.end(), what));
    }

    // The car has two parts, so winning it includes a change of part; the tank is won with its
    // single one.
    SessionScene scene{{{TypeModel::Car, MakeGridModel("Car", {GridPart{{{1, 2}}}, GridPart{{{3}}}})},
                        {TypeModel::Tank, MakeGridModel("Tank", {GridPart{{{4, 4}}}})}}};
    SentEvents sent;
    // Declared after the scene because it is built from that scene's services.
    QuietAds ads{Services::Of(scene.world).nextFrame()};
};

TEST_F(Completion, TheStateSaysDoneAsSoonAsTheModelIsWonAndWhenItIsOpenedAgain) {
    scene.Open(TypeModel::Car);
    scene.Run(0.2);
    EXPECT_EQ(DumpState(scene.world)["session"]["done"], false);
    scene.session().OnClickButtonAutofill();
    ASSERT_TRUE(scene.RunUntil([&] { return scene.record(TypeModel::Car).IsDone; }, 30.0));
    scene.Run(0.1);
    EXPECT_EQ(DumpState(scene.world)["session"]["done"], true) << "won in this session";
    // Opening again builds the state from the saved record, a different route to "done" than
    // winning in the running session.
    scene.Close();
    scene.Open(TypeModel::Car);
    scene.Run(0.2);
    EXPECT_EQ(DumpState(scene.world)["session"]["done"], true) << "opened again";
}

TEST_F(Completion, TheFirstWinSendsTheCheckpointOnceAndEveryWinItsEvent) {
    Finish(TypeModel::Car);
    EXPECT_EQ(sent.checkpoints, (std::vector<std::string>{"checkpoint_finish_game"}));
    EXPECT_EQ(Count(sent.events, "finish_model_Car"), 1);
    EXPECT_EQ(Count(sent.events, "click_open_auto_fill"), 1);
    // The first win also clears the tutorial flag and stores its own key, which is what a later
    // win can be told apart by.
    EXPECT_FALSE(ads.tutorial);
    EXPECT_TRUE(scene.world.Get<engine::SaveStore>().Load<bool>(SaveKeys::FinishGameFirst, false));
    scene.Close();

    Finish(TypeModel::Tank);
    // Still one: the tank is a different model, but the checkpoint belongs to the first win of
    // all, while the finish event is sent per model.
    EXPECT_EQ(sent.checkpoints.size(), 1u);
    EXPECT_EQ(Count(sent.events, "finish_model_Tank"), 1);
}

TEST_F(Completion, TheWinIsWrittenAtOnceAndTheViewGoesBackToItsStartingPose) {
    scene.Open(TypeModel::Car);
    scene.Run(0.2);
    // Taken before the turn below, so the pose compared at the end is the one the model opened
    // with.
    const glm::quat start = scene.model().transform().localRotation();
    scene.objects.rotate->TurnStep({30.0f, 10.0f}, 1);
    scene.session().OnClickButtonAutofill();
    ASSERT_TRUE(scene.RunUntil([&] { return scene.session().winShown(); }, 30.0));
    // On disk already, before the player leaves or the app loses focus.
    auto stored = ProgressRecordStore::Load(scene.world.Get<engine::SaveStore>());
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->FindModel(TypeCatergory::Vehicle, TypeModel::Car)->IsDone);
    // The session stays paused while the view turns back; the checks after 1.2 s expect the pause
    // and the button lock to be lifted again.
    EXPECT_TRUE(scene.session().isPause);
    scene.Run(1.2);
    // A quaternion and its negative are the same rotation, hence the absolute value. A product
    // above 0.9999 allows a difference of about 1.6 degrees.
    EXPECT_GT(std::abs(glm::dot(scene.model().transform().localRotation(), start)), 0.9999f);
    EXPECT_FALSE(scene.session().isPause);
    EXPECT_FALSE(scene.objects.rotate->isPause);
    EXPECT_FALSE(scene.session().isLockButton);
    EXPECT_FLOAT_EQ(scene.objects.progressBar->FillAmount, 1.0f);
}

TEST_F(Completion, AFinishedModelOpensWholeWithNoPartCurrentAndSendsNothing) {
    Finish(TypeModel::Car);
    scene.Close();
    // The first win has filled both lists; once they are emptied, whatever turns up later was sent
    // by the reopening.
    sent.events.clear();
    sent.checkpoints.clear();

    scene.Open(TypeModel::Car);
    scene.Run(1.2);
    auto& s = scene.session();
    EXPECT_TRUE(scene.model().isDone);
    EXPECT_EQ(s.CurrentPart(), nullptr);
    for (int p = 0; p < scene.model().PartCount(); ++p) {
        PartTheModel& part = *scene.model().Part(p);
        EXPECT_TRUE(part.gameObject().activeSelf());
        // A finished model skips the waiting positions: its parts already stand at their resting
        // place, with all their marbles coloured.
        EXPECT_EQ(part.transform().localPosition(), part.resetVector3);
        EXPECT_EQ(scene.Coloured(p), part.MarbleCount());
    }
    EXPECT_FLOAT_EQ(scene.objects.progressBar->FillAmount, 1.0f);
    EXPECT_TRUE(sent.events.empty());
    EXPECT_TRUE(sent.checkpoints.empty());
    EXPECT_FALSE(s.isPause);
}

TEST_F(Completion, TheLastLandingKeepsTheWinBeforeTheWinShows) {
    scene.Open(TypeModel::Car);
    scene.Run(0.2);
    scene.session().OnClickButtonAutofill();
    // Part 1 is the car's last, and the run stops as soon as its one marble is coloured, before
    // the win sequence has had time to show.
    ASSERT_TRUE(scene.RunUntil([&] { return scene.Coloured(1) == scene.model().Part(1)->MarbleCount(); }, 30.0));
    // The frame of the last landing: the win view is half a second away, the win is on disk.
    EXPECT_FALSE(scene.session().winShown());
    auto stored = ProgressRecordStore::Load(scene.world.Get<engine::SaveStore>());
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->FindModel(TypeCatergory::Vehicle, TypeModel::Car)->IsDone);
}

TEST_F(Completion, ARecordWithEveryMarbleColouredOpensAsAWin) {
    // What a run killed between the last landing and the win left behind.
    scene.Open(TypeModel::Car);
    scene.Close();
    // The Find results below are dereferenced unchecked, so the record must already hold an entry
    // for both parts.
    DataModel& car = scene.record(TypeModel::Car);
    (*car.DataPartTheModel.Find(TypePart::Part_1))->SetDataPartTheModel({1, 0}, true);
    (*car.DataPartTheModel.Find(TypePart::Part_2))->SetDataPartTheModel({0}, true);
    car.IsPlay = true;
    // This is the state under test: all three marbles are stored as coloured, yet the model is not
    // marked done. Opening it has to notice this and go through the win, including saving it.
    ASSERT_FALSE(car.IsDone);

    scene.Open(TypeModel::Car);
    scene.Run(1.2);
    EXPECT_TRUE(scene.model().isDone);
    EXPECT_TRUE(scene.session().winShown());
    EXPECT_EQ(scene.session().CurrentPart(), nullptr);
    EXPECT_FLOAT_EQ(scene.objects.progressBar->FillAmount, 1.0f);
    auto stored = ProgressRecordStore::Load(scene.world.Get<engine::SaveStore>());
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->FindModel(TypeCatergory::Vehicle, TypeModel::Car)->IsDone);
}

TEST_F(Completion, AutoFillWaitsWhileTheDeviceIsOffline) {
    scene.Open(TypeModel::Car);
    scene.Run(0.2);
    ads.online = false;
    scene.session().OnClickButtonAutofill();
    scene.Run(2.0);
    // Two seconds would be ample for several throws, so zero claims shows that filling has not
    // begun.
    EXPECT_EQ(scene.Claimed(0), 0);
    // There is no second press: the request made offline is kept and goes ahead once the
    // connection is back.
    ads.online = true;
    EXPECT_TRUE(scene.RunUntil([&] { return scene.record(TypeModel::Car).IsDone; }, 10.0));
}

}  // namespace
}  // namespace game::test
