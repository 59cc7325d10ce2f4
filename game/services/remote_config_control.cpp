/*
 * Keeps the tunable values in step between the preference store, the remote service and the fields
 * that readers see. Awake builds the service and loads the cached values, so Init has to come
 * after it; Init then hands those values to the service as defaults and starts a fetch. Update
 * pumps the service, which is how an answer gets back to FetchComplete. A successful fetch is
 * activated first, then RefrectProperties copies it into the fields and SaveData stores them for
 * the next start. One table drives all these loops.
 */
#include "game/services/remote_config_control.h"

#include <algorithm>
#include <variant>

#include "engine/core/bounded_json.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/pref_store.h"
#include "engine/time/utc_text.h"
#include "game/data/persisted_keys.h"
#include "game/services/services.h"

namespace game {

namespace {

using Json = nlohmann::json;

// One tunable value: its remote key, its preference key and its field.
struct Tunable {
    const char* remoteKey;
    // A reference, so the key string has to outlive the table.
    const std::string& prefKey;
    // The alternative held here decides how the value is stored: bool and int go through GetInt
    // and SetInt, text through GetString and SetString.
    std::variant<bool RemoteConfigValues::*, int RemoteConfigValues::*, std::string RemoteConfigValues::*> field;
};

// LoadData, Init, RefrectProperties, SaveData and State all loop over this table, so a new tunable
// needs a row here to be loaded, fetched and saved. The remote key need not match the field:
// "ads_inters_loop" fills inter_ad_loop_time.
const std::vector<Tunable>& Tunables() {
    using V = RemoteConfigValues;
    static const std::vector<Tunable> table = {
        {"open_ad_on_off", PrefKeys::OpenAdOnOff, &V::open_ad_on_off},
        {"offline_play_on_off", PrefKeys::OfflinePlayOnOff, &V::offline_play_on_off},
        {"inter_ad_capping_time", PrefKeys::InterAdCappingTime, &V::inter_ad_capping_time},
        {"special_inter_ad_capping_time", PrefKeys::SpecialInterAdCappingTime, &V::special_inter_ad_capping_time},
        {"open_ad_capping_time", PrefKeys::OpenAdCappingTime, &V::open_ad_capping_time},
        {"OPEN_AD_UNIT_ID", PrefKeys::OpenAdUnitId, &V::OPEN_AD_UNIT_ID},
        {"NATIVE_AD_UNIT_ID", PrefKeys::NativeAdUnitId, &V::NATIVE_AD_UNIT_ID},
        {"ads_inters_loop", PrefKeys::InterAdLoopTime, &V::inter_ad_loop_time},
        {"time_pause_to_show_AOA", PrefKeys::TimePauseToShowAoa, &V::time_pause_to_show_AOA},
        {"auto_fill_on_off", PrefKeys::AutoFillOnOff, &V::auto_fill_on_off},
        {"open_rate_on_off", PrefKeys::OpenRateOnOff, &V::open_rate_on_off},
        {"time_delay_to_show_inter", PrefKeys::TimeDelayToShowInter, &V::time_delay_to_show_inter},
    };
    return table;
}

}  // namespace

void RemoteConfigControl::Awake() {
    Services& services = Services::Of(world());
    const ServiceSettings& settings = services.settings();
    // The stored ETag belongs to the values cached by an earlier run. Sending it lets the server
    // answer that nothing has changed.
    RemoteConfigSource source{settings.remoteConfig.url, settings.remoteConfig.file,
                              settings.remoteConfig.timeoutSeconds,
                              world().Get<engine::PrefStore>().GetString(PrefKeys::RemoteConfigEtag)};
    service_ = std::make_unique<RemoteConfigService>(world(), std::move(source));
    // Runs before Singleton::Awake, so the cached values are in place before this object is
    // registered.
    LoadData();
    Singleton::Awake();
    // Only the object that I() returns goes into the slot; another instance must not replace the
    // one readers already use.
    if (I() == this) services.remoteSlot().Install(this);
}

void RemoteConfigControl::Update() {
    if (service_) service_->Pump();
}

void RemoteConfigControl::OnDestroy() {
    Singleton::OnDestroy();
    // Destroying the service also turns its guarded callbacks into no-ops. Update checks the
    // pointer for the same reason.
    service_.reset();
}

// Builds the values in layers: the struct's defaults, then the ad units from the settings, then
// whatever the store holds. Each field's current value is passed as the fallback, so the order of
// the layers matters.
void RemoteConfigControl::LoadData() {
    const auto& prefs = world().Get<engine::PrefStore>();
    const ServiceSettings& settings = Services::Of(world()).settings();
    values = RemoteConfigValues{};
    values.OPEN_AD_UNIT_ID = settings.ads.openAdUnit;
    values.NATIVE_AD_UNIT_ID = settings.ads.nativeAdUnit;
    for (const Tunable& t : Tunables()) {
        std::visit(
            [&](auto member) {
                auto& field = values.*member;
                using T = std::decay_t<decltype(field)>;
                if constexpr (std::is_same_v<T, bool>) {
                    // Only a stored 1 means on; a stored 2 would read as off.
                    field = prefs.GetInt(t.prefKey, field ? 1 : 0) == 1;
                } else if constexpr (std::is_same_v<T, int>) {
                    // A negative stored duration is raised to 0, as ReadRemoteValue does for
                    // fetched ones.
                    field = std::max(0, prefs.GetInt(t.prefKey, field));
                } else {
                    field = prefs.GetString(t.prefKey, field);
                }
            },
            t.field);
    }
}

void RemoteConfigControl::Init() {
    Json defaults = Json::object();
    for (const Tunable& t : Tunables()) {
        // These defaults make GetValue return the cached value for a key the server leaves out, so
        // that field keeps what it had.
        std::visit([&](auto member) { defaults[t.remoteKey] = values.*member; }, t.field);
    }
    engine::Log().info("RemoteConfig: set up, the cached values are the defaults");
    service_->SetDefaults(std::move(defaults));
    FetchDataAsync();
}

void RemoteConfigControl::FetchDataAsync() {
    engine::Log().info("Fetching data...");
    // Counted before the call, so FetchComplete can tell an expected answer from a surplus one.
    ++fetchesInFlight_;
    // The handle yields null once this object is gone, and the answer is then dropped.
    service_->FetchAsync([self = engine::Handle<RemoteConfigControl>(this)](FetchOutcome outcome) {
        if (RemoteConfigControl* c = self.Get()) c->FetchComplete(outcome);
    });
}

void RemoteConfigControl::FetchComplete(FetchOutcome outcome) {
    if (fetchesInFlight_ == 0) {
        engine::Log().warn("RemoteConfig: a second answer to a fetch already answered is ignored");
        return;
    }
    // The fetch counts as over here, before activation, so fetching() can be false while the
    // fields still hold the old values.
    --fetchesInFlight_;
    switch (outcome) {
        case FetchOutcome::Cancelled: engine::Log().info("Fetch canceled."); break;
        case FetchOutcome::Faulted: engine::Log().info("Fetch encountered an error."); break;
        case FetchOutcome::Completed: engine::Log().info("Fetch completed successfully!"); break;
    }
    // The outcome above is only logged. The service's own record decides what happens next.
    const LastFetchInfo& info = service_->info();
    switch (info.status) {
        case LastFetchStatus::Pending: engine::Log().info("Latest Fetch call still pending."); break;
        case LastFetchStatus::FailureThrottled:
            engine::Log().info("Fetch throttled until {}", engine::UtcText(info.throttledEndUnix));
            break;
        case LastFetchStatus::NoFetchYet:
        case LastFetchStatus::Failure: engine::Log().info("Fetch failed for unknown reason"); break;
        case LastFetchStatus::Success: {
            // The fields take the fetched values only once they are active.
            service_->ActivateAsync([self = engine::Handle<RemoteConfigControl>(this)](bool) {
                // The activation result is not looked at: even when it is false, the fields are
                // read again from the active values or defaults, and OnFetchDone still runs.
                RemoteConfigControl* c = self.Get();
                if (!c) return;
                engine::Log().info("Remote data loaded and ready (last fetch time {}).",
                                   engine::UtcText(c->service_->info().fetchTimeUnix));
                // Comes before OnFetchDone, so a listener already sees the new values.
                c->RefrectProperties();
                if (c->OnFetchDone) c->OnFetchDone();
            });
            // Leaves without reaching the OnFetchDone call below; on this path the activation
            // callback makes that call.
            return;
        }
    }
    if (OnFetchDone) OnFetchDone();
}

void RemoteConfigControl::RefrectProperties() {
    for (const Tunable& t : Tunables()) {
        const Json* v = service_->GetValue(t.remoteKey);
        // Null when the key was neither activated nor given as a default, for instance if Init has
        // not run.
        if (!v) continue;
        std::visit(
            [&](auto member) {
                // A refused value costs only its own field. For inter_ad_capping_time, "45" gives
                // 45 and -5 gives 0, while "abc" leaves the cached number.
                if (!ReadRemoteValue(*v, values.*member))
                    engine::Log().warn("RemoteConfig: \"{}\" = {} cannot be used; the cached value is kept", t.remoteKey,
                                       engine::ShortJson(*v));
            },
            t.field);
    }
    SaveData();
}

void RemoteConfigControl::SaveData() {
    auto& prefs = world().Get<engine::PrefStore>();
    for (const Tunable& t : Tunables()) {
        std::visit(
            [&](auto member) {
                const auto& field = values.*member;
                using T = std::decay_t<decltype(field)>;
                if constexpr (std::is_same_v<T, bool>) {
                    prefs.SetInt(t.prefKey, field ? 1 : 0);
                } else if constexpr (std::is_same_v<T, int>) {
                    prefs.SetInt(t.prefKey, field);
                } else {
                    prefs.SetString(t.prefKey, field);
                }
            },
            t.field);
    }
    // Written along with the values it describes, because Awake sends it back at the next start.
    if (!service_->activeEtag().empty()) prefs.SetString(PrefKeys::RemoteConfigEtag, service_->activeEtag());
    prefs.Save();
}

nlohmann::ordered_json RemoteConfigControl::State() const {
    nlohmann::ordered_json out;
    nlohmann::ordered_json v;
    for (const Tunable& t : Tunables()) {
        // Listed under the preference key, not the remote one.
        std::visit([&](auto member) { v[t.prefKey] = values.*member; }, t.field);
    }
    out["values"] = std::move(v);
    const LastFetchInfo& info = service_->info();
    out["lastFetch"] = ToString(info.status);
    if (info.status == LastFetchStatus::Success) out["lastFetchTime"] = engine::UtcText(info.fetchTimeUnix);
    if (info.status == LastFetchStatus::FailureThrottled) out["throttledUntil"] = engine::UtcText(info.throttledEndUnix);
    if (!info.error.empty()) out["error"] = info.error;
    out["fetching"] = fetchesInFlight_ > 0;
    const RemoteConfigSource& src = service_->source();
    // The address wins over the file, the same precedence StartFetch uses.
    out["source"] = !src.url.empty() ? src.url : !src.file.empty() ? src.file : "none";
    return out;
}

}  // namespace game
