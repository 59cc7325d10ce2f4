// The settings file: every key read, every problem one line naming it with the default kept.
#include "game/services/service_settings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "engine/core/world.h"
#include "engine/faults/fault_injector.h"
#include "game/services/service_setup.h"
#include "game/services/services.h"

namespace game {
namespace {

using Json = nlohmann::json;

TEST(ServiceSettings, ReadsEveryKey) {
    const Json doc = Json::parse(R"({
        "remote_config": {"url": "http://127.0.0.1:8080/remote.json", "file": "tuning.json", "timeout_seconds": 4.5},
        "analytics": {"collector_url": "http://127.0.0.1:8081/events", "batch_size": 20,
                      "queue_max_events": 500, "retry_max_seconds": 60},
        "ads": {"sdk_key": "k", "interstitial_unit": "i", "rewarded_unit": "r", "banner_unit": "b",
                "mrec_unit": "m", "open_ad_unit": "o", "native_ad_unit": "n"},
        "attribution": {"dev_key": "d", "app_id": "a"},
        "faults": ["remote_config.fetch fail 500"]
    })");
    std::vector<std::string> problems;
    ServiceSettings s = ParseServiceSettings(doc, "/studio", problems);
    // The streamed message is evaluated only when the check fails, and then the list is not empty,
    // so front() is valid.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(s.remoteConfig.url, "http://127.0.0.1:8080/remote.json");
    // A relative file name is resolved against the directory passed as the second argument.
    EXPECT_EQ(s.remoteConfig.file, "/studio/tuning.json");
    EXPECT_DOUBLE_EQ(s.remoteConfig.timeoutSeconds, 4.5);
    EXPECT_EQ(s.analytics.collectorUrl, "http://127.0.0.1:8081/events");
    EXPECT_EQ(s.analytics.batchSize, 20);
    EXPECT_EQ(s.analytics.queueMaxEvents, 500);
    EXPECT_DOUBLE_EQ(s.analytics.retryMaxSeconds, 60);
    // Each ad key holds a different letter, so joining the fields in this order spells the word
    // only if no two of them were swapped.
    EXPECT_EQ(s.ads.sdkKey + s.ads.interstitialUnit + s.ads.rewardedUnit + s.ads.bannerUnit + s.ads.mrecUnit +
                  s.ads.openAdUnit + s.ads.nativeAdUnit,
              "kirbmon");
    EXPECT_EQ(s.attribution.devKey, "d");
    EXPECT_EQ(s.attribution.appId, "a");
    EXPECT_EQ(s.faults, std::vector<std::string>{"remote_config.fetch fail 500"});
}

TEST(ServiceSettings, EachProblemIsOneLineNamingItAndTheDefaultStays) {
    struct Case {
        const char* doc;
        const char* named;
    };
    // Each document holds exactly one mistake: an unknown key, a wrong type, or a value of the
    // right type out of range, such as a timeout of -3, a queue of 0 events or port 70000, above
    // the highest port, 65535. A new case must keep to one mistake, as the loop expects a single
    // line.
    const Case cases[] = {
        {R"({"colour": 1})", "\"colour\""},
        {R"({"remote_config": {"adress": "x"}})", "\"remote_config.adress\""},
        {R"({"remote_config": {"timeout_seconds": "10"}})", "\"remote_config.timeout_seconds\""},
        {R"({"remote_config": {"timeout_seconds": -3}})", "\"remote_config.timeout_seconds\""},
        {R"({"analytics": {"batch_size": 2.5}})", "\"analytics.batch_size\""},
        {R"({"analytics": {"queue_max_events": 0}})", "\"analytics.queue_max_events\""},
        {R"({"ads": {"sdk_key": 12}})", "\"ads.sdk_key\""},
        {R"({"ads": "none"})", "\"ads\""},
        {R"({"faults": "remote_config.fetch never"})", "\"faults\""},
        {R"({"faults": [3]})", "a fault"},
        {R"({"network": {"port": 70000}})", "\"network.port\""},
        // A key with a line break in it stays on its one line.
        {R"({"ads": {"x\nsettings: forged": 1}})", "\"ads.x\\nsettings: forged\""},
    };
    // Compared with a default-made object rather than with literals, so a change of a default does
    // not break the test.
    const ServiceSettings defaults;
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        ServiceSettings s = ParseServiceSettings(Json::parse(c.doc), "/", problems);
        // Fatal on failure, because the next lines read problems[0].
        ASSERT_EQ(problems.size(), 1u) << c.doc;
        EXPECT_NE(problems[0].find(c.named), std::string::npos) << problems[0];
        // In the last case the parsed key holds a real line break, which has to be written as a
        // backslash and an n, or one problem could pass for two lines.
        EXPECT_EQ(problems[0].find('\n'), std::string::npos) << problems[0];
        // Checked after every case, whichever key it got wrong, so a mistake in one section must
        // not disturb the others either.
        EXPECT_DOUBLE_EQ(s.remoteConfig.timeoutSeconds, defaults.remoteConfig.timeoutSeconds) << c.doc;
        EXPECT_EQ(s.analytics.batchSize, defaults.analytics.batchSize) << c.doc;
        EXPECT_EQ(s.analytics.queueMaxEvents, defaults.analytics.queueMaxEvents) << c.doc;
        EXPECT_TRUE(s.ads.sdkKey.empty()) << c.doc;
        EXPECT_TRUE(s.faults.empty()) << c.doc;
        EXPECT_EQ(s.network.port, defaults.network.port) << c.doc;
    }
}

TEST(ServiceSettings, AGoodKeyBesideABadOneIsStillRead) {
    std::vector<std::string> problems;
    // The number under "sdk_key" costs one line, while its neighbour in the same section is kept.
    ServiceSettings s =
        ParseServiceSettings(Json::parse(R"({"ads": {"sdk_key": 1, "banner_unit": "b"}})"), "/", problems);
    EXPECT_EQ(problems.size(), 1u);
    EXPECT_EQ(s.ads.bannerUnit, "b");
}

TEST(ServiceSettings, TheExampleInTheRepositoryReadsWithoutAProblem) {
    // The content directory comes from the build as a macro; the example lies beside it, in the
    // parent directory.
    const auto example = std::filesystem::path(MARBLES_TEST_CONTENT_DIR).parent_path() / "settings.example.json";
    std::vector<std::string> problems;
    ServiceSettings s = LoadServiceSettings(example, problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_FALSE(s.remoteConfig.url.empty());
    // The example must name a local file that is really there, so that it works as it stands.
    EXPECT_TRUE(std::filesystem::exists(s.remoteConfig.file)) << s.remoteConfig.file;
    EXPECT_FALSE(s.faults.empty());
}

class SettingsFile : public ::testing::Test {
protected:
    // Each call replaces the whole text, and the stream is closed before the path is returned, so
    // the loader sees a complete file. The directory must exist already, since an output stream
    // does not create it; SetUp does.
    std::filesystem::path Write(const std::string& text) {
        std::ofstream(file) << text;
        return file;
    }
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                ("settings_file_test_" + std::to_string(::getpid()) + "_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Built from dir, so it has to be declared after it.
    std::filesystem::path file = dir / "settings.json";
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(SettingsFile, AMissingOrBrokenFileIsOneLineAndAllDefaults) {
    std::vector<std::string> problems;
    LoadServiceSettings(dir / "none.json", problems);
    EXPECT_EQ(problems.size(), 1u);
    // The same list serves both loads, so it is emptied for the next count to stand for the second
    // load alone.
    problems.clear();
    // The text stops inside an object, so it fails in the parser, before any key is looked at.
    ServiceSettings s = LoadServiceSettings(Write("{\"ads\": {"), problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("not valid JSON"), std::string::npos);
    EXPECT_TRUE(s.remoteConfig.file.empty());
}

TEST_F(SettingsFile, AFileNoSettingsCouldFillIsOneShortLineAndAllDefaults) {
    // Closed again by as many brackets below, which makes the text valid JSON that is refused for
    // its depth.
    const std::string deep(200000, '[');
    // The texts are built at run time from long strings, so they are held as std::string and not
    // as pointers.
    const struct {
        const char* name;
        std::string text;
        const char* said;
    } cases[] = {
        // Once read, this used to overflow the stack when the problem line showed the value.
        {"nested deep", R"({"ads": {"sdk_key": )" + deep + std::string(deep.size(), ']') + "}}", "nested deeper than"},
        {"too large", R"({"ads": {"sdk_key": ")" + std::string(kMaxSettingsFileBytes, 'k') + R"("}})", "larger than"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        ServiceSettings s = LoadServiceSettings(Write(c.text), problems);
        ASSERT_EQ(problems.size(), 1u) << c.name;
        EXPECT_NE(problems[0].find(c.said), std::string::npos) << problems[0];
        // The texts run to hundreds of thousands of characters in the nested case, so this bound
        // shows that the line does not quote the input.
        EXPECT_LT(problems[0].size(), 300u) << c.name;
        EXPECT_TRUE(s.ads.sdkKey.empty()) << c.name;
    }
    // A long wrong value is named, not copied out whole.
    std::vector<std::string> problems;
    // A list where a text belongs. Its 5000 characters have to be shortened to fit the bound, yet
    // the line still shows how the value begins.
    LoadServiceSettings(Write(R"({"ads": {"sdk_key": [")" + std::string(5000, 'x') + R"("]}})"), problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_LT(problems[0].size(), 300u);
    EXPECT_NE(problems[0].find("\"ads.sdk_key\" should be text, not [\"xxx"), std::string::npos) << problems[0];
}

TEST_F(SettingsFile, AppliedToTheWorldItSetsTheServicesAndTheirFaults) {
    engine::World world;
    // The first fault is valid and the second has an unknown action. The bad one becomes a problem
    // that quotes it, while the good one and the file name still take effect.
    auto problems = ApplyServiceSettings(
        world, Write(R"({"remote_config": {"file": "tuning.json"},
                         "faults": ["remote_config.fetch fail 3", "analytics.upload explode"]})"));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("analytics.upload explode"), std::string::npos);
    // The relative name is resolved against the directory of the settings file, not the working
    // directory of the process.
    EXPECT_EQ(Services::Of(world).settings().remoteConfig.file, (dir / "tuning.json").string());
    const engine::Fault* fault = world.Get<engine::FaultInjector>().Find("remote_config.fetch");
    // Find gives a pointer, null for a fault that is not set, so this must stop the test before
    // the next line reads through it.
    ASSERT_NE(fault, nullptr);
    EXPECT_EQ(fault->code, 3);
    // The fault text gave a code but no message, so the state shows the default words after the 3.
    EXPECT_EQ(Services::Of(world).State()["faults"]["remote_config.fetch"]["fault"], "fail 3 injected failure");
}

}  // namespace
}  // namespace game
