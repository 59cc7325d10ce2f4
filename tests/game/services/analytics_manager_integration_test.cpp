// The analytics door: event names and parameters, the first-run duration, and the upload to a
// collector on the loopback interface that survives the collector being down and the
// process being killed.
#include "game/services/analytics_manager.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <set>
#include <sstream>
#include <thread>

#include "engine/core/world.h"
#include "engine/faults/fault_injector.h"
#include "engine/log/log.h"
#include "engine/store/pref_store.h"
#include "engine/store/save_store.h"
#include "game/services/analytics_uploader.h"
#include "game/services/services.h"
#include "game/services/services_manager.h"
#include "tests/engine/store/temp_dir_support.h"
#include "tests/game/services/loopback_server.h"
#include "tests/game/services/tick_until.h"

namespace game::test {
namespace {

using Json = nlohmann::json;

// One app start on an install's save folder.
struct AppStart {
    // Two of these on the same folder act as two launches of one install. The stores are opened
    // and the settings put in place before the components are added, so that these find them
    // ready.
    AppStart(const std::filesystem::path& saveDir, const std::string& collector) {
        world.Get<engine::SaveStore>().Open(saveDir / "save.db");
        world.Get<engine::PrefStore>().Open(saveDir / "prefs.db");
        ServiceSettings settings;
        settings.analytics.collectorUrl = collector;
        settings.analytics.batchSize = 4;
        settings.analytics.retryMaxSeconds = 8;
        Services::Of(world).SetSettings(settings);
        engine::GameObject& go = world.CreateObject("Services");
        manager = &go.AddComponent<AnalyticsManager>();
        services = &go.AddComponent<ServicesManager>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(1.0 / 60);
    }
    // The limit is in real seconds because uploads travel over a real socket and do not keep pace
    // with the ticks.
    bool Until(const std::function<bool()>& done, double wallSeconds = 5) { return TickUntil(world, done, wallSeconds); }
    // Declared before the world, so it is capturing before any component exists and is destroyed
    // after them.
    engine::LogCapture log;
    engine::World world;
    // Both components belong to the world; these pointers are valid only as long as it is.
    AnalyticsManager* manager = nullptr;
    ServicesManager* services = nullptr;
};

// What a collector received: every line, in arrival order.
class Collector {
public:
    explicit Collector(LoopbackServer& server) {
        // The handler runs on a server thread while the test reads from its own, hence the mutex
        // around `lines` and the atomic `down`.
        server.OnPost("/events", [this](const httplib::Request& req, httplib::Response& res) {
            // A refused post is answered before its body is read, so none of its events are
            // recorded. If they turn up later, they were sent again.
            if (down) {
                res.status = 503;
                return;
            }
            std::istringstream in(req.body);
            std::lock_guard lock(mutex);
            // The body holds one JSON object per line; blank lines, such as one after a final line
            // break, are skipped.
            for (std::string line; std::getline(in, line);)
                if (!line.empty()) lines.push_back(Json::parse(line));
            res.status = 204;
        });
    }
    // Returns a copy made under the lock, so callers can go through it while more events arrive.
    std::vector<Json> Received() {
        std::lock_guard lock(mutex);
        return lines;
    }
    // Takes no lock of its own: Received already locks, and std::mutex must not be locked twice by
    // one thread.
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const Json& l : Received()) out.push_back(l["name"]);
        return out;
    }
    std::atomic<bool> down{false};

private:
    std::mutex mutex;
    std::vector<Json> lines;
};

// The journal side: what the door hands on, with parameters.
class Recorded : public NullAnalytics {
public:
    std::vector<std::pair<std::string, EventParams>> events;
    // The name arrives as a view and is stored as a string, so the record does not depend on the
    // caller's buffer. Overriding this overload hides the other ones, which the using declaration
    // brings back.
    void LogEvent(std::string_view name, const EventParams& params) override { events.emplace_back(name, params); }
    using NullAnalytics::LogEvent;
};

class AnalyticsDoor : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so each one starts with a folder of
    // its own.
    engine::TempDir temp;
};

TEST_F(AnalyticsDoor, NamesAndParametersReachTheCollectorInOrder) {
    LoopbackServer server;
    Collector collector(server);
    AppStart run(temp.path(), server.Url("/events"));
    AnalyticsManager& a = *run.manager;
    a.LogEventCheckPoint("checkpoint_finish_game");
    // The three ad calls cover the parameter cases. An error without a placement sends no
    // parameters, a placement without an error sends both with the error empty, and neither sends
    // only an empty placement.
    a.LogAdsEvent("ad_a", "", "timeout");
    a.LogAdsEvent("ad_b", "home", "");
    a.LogAdsEvent("ad_c", "", "");
    a.LogLevelFailEvent("3", "2");
    a.SetUserproperties("7");
    a.LogEvent("pick_model_Car");
    // Seven calls make six lines. The level given to SetUserproperties is looked for in the `user`
    // part of the sixth.
    ASSERT_TRUE(run.Until([&] { return collector.Received().size() == 6; }));
    const auto got = collector.Received();
    // The prefix is joined with no separator: 16 characters of "level_checkpoint" and 22 of the
    // given name make the 38 checked next.
    EXPECT_EQ(got[0]["name"], "level_checkpointcheckpoint_finish_game");
    EXPECT_EQ(got[0]["name"].get<std::string>().size(), 38u);
    EXPECT_FALSE(got[1].contains("params"));
    EXPECT_EQ(got[2]["params"], Json({{"placement", "home"}, {"error", ""}}));
    EXPECT_EQ(got[3]["params"], Json({{"placement", ""}}));
    EXPECT_EQ(got[4]["params"], Json({{"level", "3"}, {"failcount", "2"}}));
    EXPECT_EQ(got[5]["user"]["level"], "7");
    EXPECT_TRUE(run.log.Contains("LogEvent : pick_model_Car"));
    // Nothing about the person or the machine: an id for the install and one per event.
    for (const Json& l : got) {
        // This is a list of permitted keys, not required ones; the second line, for one, has no
        // `params`. A new field in the upload fails here until it is added on purpose.
        for (const auto& [key, value] : l.items())
            EXPECT_TRUE(key == "id" || key == "install" || key == "kind" || key == "name" || key == "params" ||
                        key == "user" || key == "time")
                << key;
        EXPECT_EQ(l["install"], a.installId());
    }
}

TEST_F(AnalyticsDoor, TheFirstRunDurationIsSentOnceWhenTheServicesAreReady) {
    AppStart run(temp.path(), "");
    // The fault keeps the services from becoming ready by themselves, so the test decides the
    // moment by setting isInitialized.
    ASSERT_TRUE(Services::Of(run.world).faults().SetFromText("services.dependencies never", nullptr));
    Recorded journal;
    run.manager->SetJournal(&journal);
    run.Frames(int(10 * 60));
    run.world.SendApplicationPause(true);
    EXPECT_EQ(run.log.Count("times_per_first_section"), 0u) << "services not ready";
    // Nothing may be stored by a pause that comes too early, or the duration would count as sent
    // and never go out.
    EXPECT_FALSE(run.world.Get<engine::PrefStore>().HasKey(AnalyticsManager::FIRSTTIME));
    run.world.SendApplicationPause(false);
    run.services->isInitialized = true;
    // The 10 s before the services were ready count too. Together that is about 95.7 s, and the
    // expected "95" shows that the fraction is cut off, not rounded.
    run.Frames(int(85.7 * 60));
    run.world.SendApplicationPause(false);
    EXPECT_FALSE(run.manager->firstTimeOnTheGame()) << "a return never sends it";
    run.world.SendApplicationPause(true);
    ASSERT_TRUE(run.manager->firstTimeOnTheGame());
    const std::string stored = run.world.Get<engine::PrefStore>().GetString(AnalyticsManager::FIRSTTIME);
    // The stored text and the value in memory must agree, since the next start has only the stored
    // one to go by.
    EXPECT_EQ(stored, *run.manager->firstTimeOnTheGame());
    ASSERT_EQ(journal.events.size(), 1u);
    EXPECT_EQ(journal.events[0].first, "times_per_first_section");
    EXPECT_EQ(journal.events[0].second, (EventParams{{"timeplayed", "95"}}));
    EXPECT_EQ(Services::Of(run.world).State()["analytics"]["sent"], 1);
    run.world.SendApplicationPause(false);
    // A second full round of return and pause must leave the count at 1, because the first-run
    // date is now set.
    run.world.SendApplicationPause(true);
    EXPECT_EQ(Services::Of(run.world).State()["analytics"]["sent"], 1) << "once per install";
}

TEST_F(AnalyticsDoor, AnUnreadableFirstRunDateCountsAsUnsetWithALine) {
    {
        // This world lives in its own block so that its store is closed before AppStart opens the
        // same file.
        engine::World w;
        w.Get<engine::PrefStore>().Open(temp.path() / "prefs.db");
        w.Get<engine::PrefStore>().SetString(AnalyticsManager::FIRSTTIME, "1/1/0001 12:00:00 AM");
        w.Get<engine::PrefStore>().Save();
    }
    AppStart run(temp.path(), "");
    EXPECT_FALSE(run.manager->firstTimeOnTheGame());
    EXPECT_TRUE(run.log.Contains("no date this game wrote"));
}

TEST_F(AnalyticsDoor, ACollectorThatIsDownGetsEveryEventOnceWhenItComesBack) {
    LoopbackServer server;
    Collector collector(server);
    collector.down = true;
    AppStart run(temp.path(), server.Url("/events"));
    for (int i = 0; i < 10; ++i) run.manager->LogEvent("e" + std::to_string(i));
    // A third failure is needed for the 4 s line: a wait that doubles to 4 has been 1 and 2
    // before.
    ASSERT_TRUE(run.Until([&] { return run.manager->uploader()->State()["failures"] >= 3; }));
    EXPECT_TRUE(run.log.Contains("next try in 4 s")) << "the wait doubles";
    collector.down = false;
    // The limit is raised to 10 s because the next try may still be 4 s off when the collector
    // comes back.
    ASSERT_TRUE(run.Until([&] { return collector.Received().size() >= 10 && run.manager->uploader()->idle(); }, 10));
    // Two more seconds of ticks give a repeated upload the chance to show. The exact comparison
    // below then catches duplicates, losses and changes of order.
    run.Frames(120);
    std::vector<std::string> want;
    for (int i = 0; i < 10; ++i) want.push_back("e" + std::to_string(i));
    EXPECT_EQ(collector.Names(), want);
    EXPECT_EQ(run.manager->uploader()->queued(), 0u);
}

TEST_F(AnalyticsDoor, TheQueueSurvivesAKillAndIsUploadedOnceAtTheNextStart) {
    // The child logs events with no collector reachable, and is killed once they are on disk.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AppStart run(temp.path(), "http://127.0.0.1:9/events");
        for (int i = 0; i < 12; ++i) run.manager->LogEvent("killed_" + std::to_string(i));
        // Waiting for one failed upload shows that the queue has been tried and that its events
        // are still unsent when the kill comes.
        run.Until([&] { return run.manager->uploader()->State()["failures"] >= 1; });
        // SIGKILL cannot be caught, so no destructor or final flush runs; the next start finds
        // only what was already written.
        raise(SIGKILL);
        // Reached only if raise returns. It ends the child without running the parent's exit
        // handlers or going on with the remaining tests.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Makes sure that the child died by the signal; a normal exit would prove nothing about an
    // abrupt end.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    LoopbackServer server;
    Collector collector(server);
    AppStart run(temp.path(), server.Url("/events"));
    ASSERT_TRUE(run.Until([&] { return collector.Received().size() >= 12 && run.manager->uploader()->idle(); }));
    run.Frames(120);
    std::set<std::string> ids;
    for (const Json& l : collector.Received()) ids.insert(l["id"].get<std::string>());
    EXPECT_EQ(collector.Received().size(), 12u);
    // Twelve lines with twelve different ids mean that no event was lost and none came twice.
    EXPECT_EQ(ids.size(), 12u) << "no duplicates";
    EXPECT_EQ(collector.Names().front(), "killed_0");
}

TEST_F(AnalyticsDoor, TheUploadUnderEachFault) {
    struct Case {
        const char* fault;
        double beforeSeconds;  // real seconds in which nothing may arrive
        bool arrives;
    };
    const Case cases[] = {
        {"fail 500 down times 2", 0.9, true},
        {"twice", 0, true},
        {"late 2 wall", 1.5, true},
        {"never", 3, false},
    };
    for (const Case& c : cases) {
        // A folder for each case, so that events still queued by one cannot be uploaded in the
        // next.
        engine::TempDir dir;
        LoopbackServer server;
        Collector collector(server);
        AppStart run(dir.path(), server.Url("/events"));
        ASSERT_TRUE(Services::Of(run.world).faults().SetFromText(std::string("analytics.upload ") + c.fault, nullptr));
        for (int i = 0; i < 3; ++i) run.manager->LogEvent("f" + std::to_string(i));
        // The time becomes ticks of 1/60 s, cut to a whole number: 0.9 gives 54 frames and 0 gives
        // none, so "twice" is checked right after logging.
        run.Frames(int(c.beforeSeconds * 60));
        EXPECT_TRUE(collector.Received().empty()) << c.fault;
        // A case that should never arrive uses up its whole limit, so it gets 1 s; the others
        // return as soon as the three events are in.
        const bool arrived = run.Until([&] { return collector.Received().size() >= 3; }, c.arrives ? 10 : 1);
        // A further second of ticks lets a second delivery show up, which would raise the count
        // above 3.
        run.Frames(60);
        EXPECT_EQ(arrived, c.arrives) << c.fault;
        if (c.arrives) EXPECT_EQ(collector.Received().size(), 3u) << c.fault << ": each event once";
    }
}

}  // namespace
}  // namespace game::test
