/*
 * Reads the settings file into a ServiceSettings that starts out with its defaults, overwriting
 * only what passes its check. LoadServiceSettings reads and parses the text, ParseServiceSettings
 * matches each top-level key to a section of the schema, and ReadSection runs the reader of each
 * field. Whatever is refused adds a message to the problems list and reading goes on, so one bad
 * entry does not cost the others.
 */
#include "game/services/service_settings.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/bounded_json.h"
#include "engine/resources/small_file.h"

namespace game {

namespace {

using Json = nlohmann::json;

// A key as a message names it: escaped (a key may hold a line break, which would forge a log
// line) and cut (a key may be of any length).
std::string Shown(const std::string& key) {
    const std::string quoted = engine::ShortJson(Json(key), 62);
    // The callers put their own quotes around the result, so the JSON ones come off: "url" in
    // quotes is 5 characters and gives the 3 in between. A result longer than 62 is taken as cut,
    // with no closing quote to remove.
    return quoted.size() > 62 ? quoted.substr(1) : quoted.substr(1, quoted.size() - 2);
}

// One setting of a section: its key, how it fills its field (false: wrong type or range), and
// what it should be, for the message.
struct Field {
    const char* name;
    // A reader that returns false must leave its field untouched, because the message then says
    // the default is kept. The path is the folder that relative file names start from.
    std::function<bool(const Json&, ServiceSettings&, const std::filesystem::path&)> read;
    // Completes the sentence "should be ..." in the message, so its limits have to match those the
    // reader checks.
    const char* type;
};

bool Text(const Json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

bool Path(const Json& v, std::string& out, const std::filesystem::path& base) {
    if (!v.is_string()) return false;
    std::filesystem::path p = v.get<std::string>();
    // With base "conf", "remote.json" becomes "conf/remote.json", and an absolute path stays as it
    // is. An empty path is not joined: it would turn into the folder itself and look like a
    // configured file.
    out = (p.is_relative() && !p.empty() ? base / p : p).string();
    return true;
}

bool Whole(const Json& v, int& out, int least, int most = 1'000'000'000) {
    // A number written with a fraction is refused, even 8080.0.
    if (!v.is_number_integer()) return false;
    const auto n = v.get<int64_t>();
    // Compared in 64 bits before narrowing, so 3000000000 is refused instead of wrapping. For the
    // port the limits are 1 and 65535, so 70000 fails.
    if (n < least || n > most) return false;
    out = int(n);
    return true;
}

bool Seconds(const Json& v, double& out) {
    if (!v.is_number()) return false;
    const double s = v.get<double>();
    // Fractions such as 2.5 are fine. Zero is refused, and exactly 86400, one day, is still
    // accepted.
    if (!std::isfinite(s) || s <= 0 || s > 86400) return false;
    out = s;
    return true;
}

bool Mode(const Json& v, std::string& out) {
    if (!v.is_string()) return false;
    const std::string m = v.get<std::string>();
    // The match is exact, so "On" is refused.
    if (m != "probe" && m != "on" && m != "off") return false;
    out = m;
    return true;
}

// Only web addresses go to the browser: nothing that would start another program.
bool WebAddress(const Json& v, std::string& out) {
    if (!v.is_string()) return false;
    const std::string a = v.get<std::string>();
    if (a.rfind("https://", 0) != 0 && a.rfind("http://", 0) != 0) return false;
    // One space or control character refuses the whole address; nothing is trimmed. The cast keeps
    // bytes above 0x7f from counting as negative, and so as control characters, where char is
    // signed.
    for (char c : a)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    out = a;
    return true;
}

using Section = std::vector<Field>;

// To add a setting, give it a row here with its key, reader and type text; a key without a row is
// reported as unknown. Only the "file" entry uses the folder argument.
const std::vector<std::pair<const char*, Section>>& Schema() {
    using S = ServiceSettings;
    using P = const std::filesystem::path&;
    static const std::vector<std::pair<const char*, Section>> schema = {
        {"remote_config",
         {{"url", [](const Json& v, S& s, P) { return Text(v, s.remoteConfig.url); }, "text"},
          {"file", [](const Json& v, S& s, P b) { return Path(v, s.remoteConfig.file, b); }, "text"},
          {"timeout_seconds", [](const Json& v, S& s, P) { return Seconds(v, s.remoteConfig.timeoutSeconds); },
           "seconds (above 0, at most 86400)"}}},
        {"analytics",
         {{"collector_url", [](const Json& v, S& s, P) { return Text(v, s.analytics.collectorUrl); }, "text"},
          {"batch_size", [](const Json& v, S& s, P) { return Whole(v, s.analytics.batchSize, 1); },
           "whole number of at least 1"},
          {"queue_max_events", [](const Json& v, S& s, P) { return Whole(v, s.analytics.queueMaxEvents, 1); },
           "whole number of at least 1"},
          {"retry_max_seconds", [](const Json& v, S& s, P) { return Seconds(v, s.analytics.retryMaxSeconds); },
           "seconds (above 0, at most 86400)"}}},
        {"ads",
         {{"sdk_key", [](const Json& v, S& s, P) { return Text(v, s.ads.sdkKey); }, "text"},
          {"interstitial_unit", [](const Json& v, S& s, P) { return Text(v, s.ads.interstitialUnit); }, "text"},
          {"rewarded_unit", [](const Json& v, S& s, P) { return Text(v, s.ads.rewardedUnit); }, "text"},
          {"banner_unit", [](const Json& v, S& s, P) { return Text(v, s.ads.bannerUnit); }, "text"},
          {"mrec_unit", [](const Json& v, S& s, P) { return Text(v, s.ads.mrecUnit); }, "text"},
          {"open_ad_unit", [](const Json& v, S& s, P) { return Text(v, s.ads.openAdUnit); }, "text"},
          {"native_ad_unit", [](const Json& v, S& s, P) { return Text(v, s.ads.nativeAdUnit); }, "text"},
          {"second_interstitial_unit", [](const Json& v, S& s, P) { return Text(v, s.ads.secondInterstitialUnit); }, "text"},
          {"second_rewarded_unit", [](const Json& v, S& s, P) { return Text(v, s.ads.secondRewardedUnit); }, "text"},
          {"revenue_platform", [](const Json& v, S& s, P) { return Text(v, s.ads.revenuePlatform); }, "text"}}},
        {"network",
         {{"mode", [](const Json& v, S& s, P) { return Mode(v, s.network.mode); }, "\"probe\", \"on\" or \"off\""},
          {"host", [](const Json& v, S& s, P) { return Text(v, s.network.host); }, "text"},
          {"port", [](const Json& v, S& s, P) { return Whole(v, s.network.port, 1, 65535); },
           "a port number (1 to 65535)"}}},
        {"store", {{"page_url", [](const Json& v, S& s, P) { return WebAddress(v, s.store.pageUrl); },
                    "an http or https address"}}},
        {"attribution",
         {{"dev_key", [](const Json& v, S& s, P) { return Text(v, s.attribution.devKey); }, "text"},
          {"app_id", [](const Json& v, S& s, P) { return Text(v, s.attribution.appId); }, "text"}}},
    };
    return schema;
}

void ReadSection(const std::string& name, const Json& body, const Section& fields, ServiceSettings& out,
                 const std::filesystem::path& base, std::vector<std::string>& problems) {
    if (!body.is_object()) {
        problems.push_back("settings: \"" + name + "\" should be an object; its defaults are kept");
        return;
    }
    for (const auto& [key, value] : body.items()) {
        // The key is captured through a new name because C++17 does not let a lambda capture a
        // structured binding directly.
        auto field = std::find_if(fields.begin(), fields.end(), [&k = key](const Field& f) { return k == f.name; });
        if (field == fields.end()) {
            problems.push_back("settings: unknown key \"" + name + "." + Shown(key) + "\" is ignored");
        } else if (!field->read(value, out, base)) {
            // The key can be printed as it stands here: it has matched a schema name, so it is
            // short and plain. Unknown keys go through Shown.
            problems.push_back("settings: \"" + name + "." + key + "\" should be " + field->type +
                               ", not " + engine::ShortJson(value) + "; the default is kept");
        }
    }
}

void ReadFaults(const Json& body, ServiceSettings& out, std::vector<std::string>& problems) {
    if (!body.is_array()) {
        problems.push_back("settings: \"faults\" should be a list of texts; none are set");
        return;
    }
    // Entries are judged one by one: ["remote_config.fetch fail 500", 7] keeps the text and
    // reports the 7. What a text says is not checked here.
    for (const Json& f : body) {
        if (f.is_string()) {
            out.faults.push_back(f.get<std::string>());
        } else {
            problems.push_back("settings: a fault should be a text like \"remote_config.fetch fail 500\", not " + engine::ShortJson(f));
        }
    }
}

}  // namespace

// Sections missing from the document keep their defaults without a message. Messages are appended,
// so the caller may collect them from several steps in one list.
ServiceSettings ParseServiceSettings(const nlohmann::json& doc, const std::filesystem::path& baseDir,
                                     std::vector<std::string>& problems) {
    ServiceSettings out;
    if (!doc.is_object()) {
        problems.push_back("settings: the file should hold one JSON object; every default is kept");
        return out;
    }
    for (const auto& [key, value] : doc.items()) {
        // Handled ahead of the schema lookup because its value is a list, while every schema
        // section must be an object.
        if (key == "faults") {
            ReadFaults(value, out, problems);
            continue;
        }
        const auto& schema = Schema();
        auto section = std::find_if(schema.begin(), schema.end(), [&k = key](const auto& s) { return k == s.first; });
        if (section == schema.end()) {
            problems.push_back("settings: unknown key \"" + Shown(key) + "\" is ignored");
        } else {
            ReadSection(key, value, section->second, out, baseDir, problems);
        }
    }
    return out;
}

// Both failure exits return default settings with one message, so the caller gets a usable object
// even without a readable file.
ServiceSettings LoadServiceSettings(const std::filesystem::path& file, std::vector<std::string>& problems) {
    std::string text, why;
    if (!engine::ReadSmallFile(file, kMaxSettingsFileBytes, text, &why)) {
        problems.push_back("settings: cannot read " + file.string() + " (" + why + "); every default is kept");
        return {};
    }
    auto doc = engine::ParseBoundedJson(text, &why);
    if (!doc) {
        // Makes the reason fit the sentence: "not valid JSON" follows "is" directly, any other
        // reason is put after "not usable: ".
        problems.push_back("settings: " + file.string() + " is " + (why == "not valid JSON" ? why : "not usable: " + why) +
                           "; every default is kept");
        return {};
    }
    // Relative paths in the file start from the file's own folder, not from the directory the
    // program was started in.
    return ParseServiceSettings(*doc, file.parent_path(), problems);
}

}  // namespace game
