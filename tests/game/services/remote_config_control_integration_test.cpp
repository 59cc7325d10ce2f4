// The tunable values against a real HTTP server on the loopback interface: applied and cached
// after a good fetch, kept after every kind of failure, and the faults of the fetch.
#include "game/services/remote_config_control.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/world.h"
#include "engine/faults/fault_injector.h"
#include "engine/log/log.h"
#include "engine/store/pref_store.h"
#include "game/data/persisted_keys.h"
#include "game/services/services.h"
#include "tests/engine/store/temp_dir_support.h"
#include "tests/game/services/loopback_server.h"
#include "tests/game/services/tick_until.h"

namespace game::test {
namespace {

const char* kUnit = "marbles-ad-0000000000000001/0000000042";

// One app start: a world with the preference file of the install and the control on a
// persistent object.
struct Start {
    // Preferences and settings must be in place before the control is added: tests read its cached
    // and default values with no call to Init in between.
    explicit Start(const std::filesystem::path& prefs, ServiceSettings settings) {
        world.Get<engine::PrefStore>().Open(prefs);
        Services::Of(world).SetSettings(std::move(settings));
        engine::GameObject& go = world.CreateObject("Services");
        control = &go.AddComponent<RemoteConfigControl>();
        control->OnFetchDone = [this] { ++fetchDone; };
    }
    bool RunUntil(const std::function<bool()>& done, double wallSeconds = 5) { return TickUntil(world, done, wallSeconds); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(1.0 / 60);
    }
    // Waits for the first completion of this Start. For a later fetch the count is already above
    // zero and the wait would end at once, so such a test needs its own condition.
    bool FetchAndWait(double wallSeconds = 5) {
        control->Init();
        return RunUntil([this] { return fetchDone > 0; }, wallSeconds);
    }

    // Declared before the world, so the capture exists while the world is built and is destroyed
    // after it.
    engine::LogCapture log;
    engine::World world;
    RemoteConfigControl* control = nullptr;
    int fetchDone = 0;
};

class RemoteConfig : public ::testing::Test {
protected:
    void SetUp() override {
        // NewStart hands over a copy of these settings, so a test changes them before it makes its
        // Start.
        settings.remoteConfig.url = server.Url("/remote.json");
        settings.remoteConfig.timeoutSeconds = 2;
    }
    void Serve(int status, std::string body, std::string etag = {}) {
        // Everything is captured by value because the handler runs later, on the server's thread,
        // when the arguments of Serve are gone.
        server.OnGet("/remote.json", [=](const httplib::Request& req, httplib::Response& res) {
            // With a matching tag the answer is a bare 304 with no body, so the client has to fall
            // back on what it cached.
            if (!etag.empty() && req.get_header_value("If-None-Match") == etag) {
                res.status = 304;
                return;
            }
            res.status = status;
            if (!etag.empty()) res.set_header("ETag", etag);
            res.set_content(body, "application/json");
        });
    }
    std::unique_ptr<Start> NewStart() { return std::make_unique<Start>(prefs, settings); }
    // Reads the file through a world of its own, so a caller first ends its Start and sees what
    // that run left on disk. Five keys are looked at, not the whole set: OpenRateOnOff, for one,
    // is not among them.
    bool PrefsHoldAnyTunable() {
        engine::World w;
        w.Get<engine::PrefStore>().Open(prefs);
        for (const std::string* k : {&PrefKeys::OpenAdOnOff, &PrefKeys::InterAdLoopTime, &PrefKeys::OpenAdUnitId,
                                     &PrefKeys::AutoFillOnOff, &PrefKeys::TimeDelayToShowInter})
            if (w.Get<engine::PrefStore>().HasKey(*k)) return true;
        return false;
    }

    engine::TempDir temp;
    // Members are initialised in the order of declaration: temp has to stay above dir, and dir
    // above prefs.
    std::filesystem::path dir = temp.path();
    std::filesystem::path prefs = dir / "prefs.db";
    ServiceSettings settings;
    LoopbackServer server;
};

TEST_F(RemoteConfig, ACreatedControlHoldsTheDefaultsAndAnswersForTheRemoteSlot) {
    settings.ads.openAdUnit = kUnit;
    auto start = NewStart();
    const RemoteValues& remote = Services::Of(start->world).remote();
    // Comparing addresses shows that the slot holds this very control and not another object with
    // equal defaults.
    EXPECT_EQ(&remote, static_cast<RemoteValues*>(start->control));
    EXPECT_EQ(remote.inter_ad_loop_time(), 30);
    EXPECT_EQ(remote.time_pause_to_show_AOA(), 15);
    // This default comes from the ad settings, while the numbers above are built in.
    EXPECT_EQ(remote.OPEN_AD_UNIT_ID(), kUnit);
    EXPECT_TRUE(remote.open_rate_on_off());
}

TEST_F(RemoteConfig, AGoodFetchIsAppliedCachedAndStartsTheNextRun) {
    // The server's names are not always the field names: "ads_inters_loop" fills
    // inter_ad_loop_time.
    Serve(200, std::string(R"({"ads_inters_loop": 45, "inter_ad_capping_time": 12.9, "open_ad_capping_time": 50,
                               "auto_fill_on_off": false, "OPEN_AD_UNIT_ID": ")") + kUnit + "\"}");
    {
        // The first run must end before the second opens the same preference file, hence the inner
        // scope.
        auto start = NewStart();
        ASSERT_TRUE(start->FetchAndWait());
        const RemoteConfigValues& v = start->control->values;
        EXPECT_EQ(v.inter_ad_loop_time, 45);
        // The fraction is cut off, not rounded: 12.9 becomes 12, not 13.
        EXPECT_EQ(v.inter_ad_capping_time, 12);
        EXPECT_EQ(v.open_ad_capping_time, 50);
        EXPECT_FALSE(v.auto_fill_on_off);
        EXPECT_EQ(v.OPEN_AD_UNIT_ID, kUnit);
        EXPECT_EQ(v.special_inter_ad_capping_time, 10) << "a key the server lacks keeps its value";
        EXPECT_TRUE(start->log.Contains("Fetch completed successfully!"));
        EXPECT_TRUE(start->log.Contains("Remote data loaded and ready (last fetch time "));
        // The value is in the store as soon as the fetch reports done, with no need to wait for
        // the end of the run.
        EXPECT_EQ(start->world.Get<engine::PrefStore>().GetInt(PrefKeys::InterAdLoopTime), 45);
    }
    // From here the server has no values to give, so a 45 in the second run can come from the
    // preference file alone.
    server.OnGet("/remote.json", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
    auto next = NewStart();
    EXPECT_EQ(next->control->values.inter_ad_loop_time, 45) << "before any fetch";
    EXPECT_FALSE(next->control->values.auto_fill_on_off);
    ASSERT_TRUE(next->FetchAndWait());
    EXPECT_EQ(next->control->values.inter_ad_loop_time, 45) << "a failed fetch keeps the cache";
}

TEST_F(RemoteConfig, EveryFailureKeepsTheValuesWritesNothingAndStillReportsDone) {
    struct Case {
        const char* name;
        // Fills in the response for this case; "logged" is the part of a log line that tells this
        // failure from the others.
        std::function<void(httplib::Response&)> answer;
        const char* logged;
    };
    const Case cases[] = {
        {"server error", [](httplib::Response& r) { r.status = 500; }, "Fetch failed for unknown reason"},
        {"not JSON", [](httplib::Response& r) { r.set_content("{ads_inters_loop: 4", "application/json"); },
         "not a JSON object"},
        {"a JSON list", [](httplib::Response& r) { r.set_content("[45]", "application/json"); }, "not a JSON object"},
        // Once taken, its log line used to walk the value recursively off the end of the stack.
        {"nested deep",
         [](httplib::Response& r) {
             // The brackets balance and the document is well formed, so it has to be turned down
             // for its depth and not for its syntax.
             r.set_content(R"({"open_ad_on_off": )" + std::string(200000, '[') + std::string(200000, ']') + "}",
                           "application/json");
         },
         "nested deeper than 64 levels"},
        {"too large",
         [](httplib::Response& r) {
             // The text alone is as long as the limit, and the key and punctuation around it take
             // the answer 23 bytes over.
             r.set_content(R"({"OPEN_AD_UNIT_ID": ")" + std::string(kMaxRemoteAnswerBytes, '1') + R"("})",
                           "application/json");
         },
         "larger than"},
        {"too slow",
         [](httplib::Response& r) {
             // Three times the 0.3 s timeout set below, so the client gives up well before the
             // answer, which would otherwise have been a good one.
             std::this_thread::sleep_for(std::chrono::milliseconds(900));
             r.set_content(R"({"ads_inters_loop": 45})", "application/json");
         },
         "timed out"},
    };
    // Shortened for the slow case, but it holds for all of them: the other answers have to arrive
    // within 0.3 s too.
    settings.remoteConfig.timeoutSeconds = 0.3;
    for (const Case& c : cases) {
        // Each case begins as a fresh install, so nothing cached by one can pass for the default
        // in the next.
        std::filesystem::remove(prefs);
        // The handler stays in the server, which outlives the local table of cases, so it keeps
        // its own copy of the function.
        auto answer = c.answer;
        server.OnGet("/remote.json", [answer](const httplib::Request&, httplib::Response& res) { answer(res); });
        auto start = NewStart();
        ASSERT_TRUE(start->FetchAndWait()) << c.name;
        // A failure must still report done, and once, or whoever waits for the fetch would wait
        // for ever.
        EXPECT_EQ(start->fetchDone, 1) << c.name;
        EXPECT_TRUE(start->log.Contains("Fetch encountered an error.")) << c.name;
        EXPECT_TRUE(start->log.Contains(c.logged)) << c.name;
        EXPECT_EQ(start->control->values.inter_ad_loop_time, 30) << c.name;
        // Ending the run first means that anything written on the way out is in the file when it
        // is checked.
        start.reset();
        EXPECT_FALSE(PrefsHoldAnyTunable()) << c.name;
    }
}

TEST_F(RemoteConfig, AThrottledFetchSaysUntilWhenAndTheServerIsNotAskedAgainMeanwhile) {
    server.OnGet("/remote.json", [](const httplib::Request&, httplib::Response& res) {
        res.status = 429;
        res.set_header("Retry-After", "120");
    });
    auto start = NewStart();
    ASSERT_TRUE(start->FetchAndWait());
    // The moment depends on the clock, so just the first digits of the date are matched.
    EXPECT_TRUE(start->log.Contains("Fetch throttled until 20"));
    EXPECT_EQ(start->control->values.inter_ad_loop_time, 30);
    // This fetch falls inside the 120 seconds. It still reports done, which takes fetchDone to 2,
    // but the server's count stays at 1.
    start->control->FetchDataAsync();
    ASSERT_TRUE(start->RunUntil([&] { return start->fetchDone == 2; }));
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(Services::Of(start->world).State()["remote"]["lastFetch"], "throttled");
}

TEST_F(RemoteConfig, UnusableValuesKeepTheCachedOnesWithALineEach) {
    // Eight values, of which three are taken: -5 is raised to 0, the text "7" is read as 7 and the
    // number 0 turns a switch off. The other five are refused with one line each: "soon", 1e12
    // (beyond a 32-bit int), the list, "ad-1" and the number 12 where a text belongs.
    Serve(200, R"({"inter_ad_capping_time": "soon", "open_ad_capping_time": 1e12, "time_pause_to_show_AOA": -5,
                   "special_inter_ad_capping_time": "7", "open_ad_on_off": 0, "offline_play_on_off": [1],
                   "OPEN_AD_UNIT_ID": "ad-1", "NATIVE_AD_UNIT_ID": 12})");
    auto start = NewStart();
    ASSERT_TRUE(start->FetchAndWait());
    const RemoteConfigValues& v = start->control->values;
    EXPECT_EQ(v.inter_ad_capping_time, 30);
    EXPECT_EQ(v.open_ad_capping_time, 30);
    EXPECT_EQ(v.time_pause_to_show_AOA, 0) << "a negative duration is none";
    EXPECT_EQ(v.special_inter_ad_capping_time, 7);
    EXPECT_FALSE(v.open_ad_on_off);
    EXPECT_TRUE(v.offline_play_on_off);
    // No ad unit is set in these settings, so the value kept here is the empty one.
    EXPECT_TRUE(v.OPEN_AD_UNIT_ID.empty());
    EXPECT_EQ(start->log.Count("cannot be used; the cached value is kept"), 5u);
}

TEST_F(RemoteConfig, AnUnchangedDocumentIsAskedForWithItsETagAndKeepsTheCache) {
    Serve(200, R"({"ads_inters_loop": 45})", "\"v1\"");
    // The temporary Start is destroyed at the end of this statement, so its preferences are closed
    // before the next run opens them.
    NewStart()->FetchAndWait();
    auto next = NewStart();
    ASSERT_TRUE(next->FetchAndWait());
    // Fatal on failure because the next line indexes the second request. Two requests also show
    // that the first run reached the server.
    ASSERT_EQ(server.seen().size(), 2u);
    // The tag has to survive the restart, since the run that received it is gone. The server then
    // answers 304, so the 45 below is the cached one.
    EXPECT_EQ(server.seen()[1].get_header_value("If-None-Match"), "\"v1\"");
    EXPECT_TRUE(next->log.Contains("Fetch completed successfully!"));
    EXPECT_EQ(next->control->values.inter_ad_loop_time, 45);
}

TEST_F(RemoteConfig, AnAnswerAfterTheControlIsGoneIsDropped) {
    server.OnGet("/remote.json", [](const httplib::Request&, httplib::Response& res) {
        // Keeps the request in flight while the control is destroyed below.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        res.set_content(R"({"ads_inters_loop": 45})", "application/json");
    });
    auto start = NewStart();
    start->control->Init();
    // From here start->control dangles; the rest of the test uses only the world, the log's owner
    // and the counter.
    start->world.DestroyImmediate(start->control->gameObject());
    // The condition is never met, so this keeps ticking for half a second, well past the 200 ms at
    // which the answer arrives.
    start->RunUntil([] { return false; }, 0.5);
    EXPECT_EQ(start->fetchDone, 0);
    EXPECT_TRUE(Services::Of(start->world).remoteSlot().IsNull());
    start.reset();
    EXPECT_FALSE(PrefsHoldAnyTunable());
}

TEST_F(RemoteConfig, OfflineWithNoSourceTheFirstStartWritesNoKey) {
    // With the address cleared and no file named there is nothing to fetch from, yet the fetch
    // still has to finish and report done.
    settings.remoteConfig.url.clear();
    auto start = NewStart();
    ASSERT_TRUE(start->FetchAndWait());
    EXPECT_TRUE(start->log.Contains("Fetch failed for unknown reason"));
    start.reset();
    EXPECT_FALSE(PrefsHoldAnyTunable());
}

TEST_F(RemoteConfig, WithoutAnAddressTheLocalFileIsTheSource) {
    settings.remoteConfig.url.clear();
    settings.remoteConfig.file = (dir / "tuning.json").string();
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the control reads it.
    std::ofstream(settings.remoteConfig.file) << R"({"ads_inters_loop": 60, "open_rate_on_off": false})";
    auto start = NewStart();
    ASSERT_TRUE(start->FetchAndWait());
    EXPECT_EQ(start->control->values.inter_ad_loop_time, 60);
    EXPECT_FALSE(start->control->values.open_rate_on_off);
}

TEST_F(RemoteConfig, ACachedSwitchStoredAsTwoReadsAsOff) {
    {
        engine::World w;
        w.Get<engine::PrefStore>().Open(prefs);
        // Plain C++ conversion to bool would make 2 true; the control must read it as off.
        w.Get<engine::PrefStore>().SetInt(PrefKeys::OpenRateOnOff, 2);
        w.Get<engine::PrefStore>().Save();
    }
    EXPECT_FALSE(NewStart()->control->values.open_rate_on_off);
}

TEST_F(RemoteConfig, TheFetchUnderEachFault) {
    // The server gives a good answer throughout, so each difference between the cases comes from
    // the fault. The columns after it are the longest wait in real seconds, the expected number of
    // done calls and the expected loop time.
    Serve(200, R"({"ads_inters_loop": 45})");
    struct Case {
        const char* fault;
        double wallSeconds;
        int fetchDone;
        int loop;
    };
    const Case cases[] = {
        {"fail 503 down", 2, 1, 30},
        {"never", 1, 0, 30},
        {"twice", 2, 1, 45},
        {"late 1", 3, 1, 45},
    };
    for (const Case& c : cases) {
        // Without this the 45 cached under "twice" would already be there when "late 1" starts,
        // and would hide a fetch that changed nothing.
        std::filesystem::remove(prefs);
        auto start = NewStart();
        ASSERT_TRUE(Services::Of(start->world).faults().SetFromText(std::string("remote_config.fetch ") + c.fault, nullptr));
        start->control->Init();
        // Thirty frames are half a second of game time, so an answer that is one second late must
        // not have been reported yet.
        start->Frames(30);
        if (std::string(c.fault) == "late 1") EXPECT_EQ(start->fetchDone, 0) << "not before its second";
        // Waits for the fetch and the service to be idle as well as for the first done call. The
        // result is not asserted, because under "never" the condition cannot be met and the full
        // second passes.
        start->RunUntil([&] { return start->fetchDone > 0 && !start->control->fetching() &&
                                     !start->control->service()->busy(); },
                        c.wallSeconds);
        // A few more frames give a second done call the chance to show: "twice" must still count
        // 1.
        start->Frames(10);
        EXPECT_EQ(start->fetchDone, c.fetchDone) << c.fault;
        EXPECT_EQ(start->control->values.inter_ad_loop_time, c.loop) << c.fault;
    }
}

}  // namespace
}  // namespace game::test
