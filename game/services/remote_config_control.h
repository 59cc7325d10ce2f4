#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/singleton.h"
#include "game/services/remote_config_service.h"
#include "game/services/remote_value_reading.h"
#include "game/services/remote_values.h"
#include "game/services/reports_state.h"

namespace game {

// The twelve tunable values as fields, with the defaults of a first start.
struct RemoteConfigValues {
    bool open_ad_on_off = true;
    bool offline_play_on_off = true;
    int inter_ad_capping_time = 30;
    int special_inter_ad_capping_time = 10;
    int open_ad_capping_time = 30;
    std::string OPEN_AD_UNIT_ID;
    std::string NATIVE_AD_UNIT_ID;
    int inter_ad_loop_time = 30;
    int time_pause_to_show_AOA = 15;
    bool auto_fill_on_off = true;
    bool open_rate_on_off = true;
    int time_delay_to_show_inter = 20;
};

// The one holder of the tunable values: the cached ones from the preference store from the
// moment it is created, fresh ones once a fetch has succeeded and its values were activated,
// written back to the store. Readers go through the services' remote slot (RemoteValues).
class RemoteConfigControl : public engine::Singleton<RemoteConfigControl>, public RemoteValues, public ReportsState {
public:
    static RemoteConfigControl* Instance() { return I(); }

    RemoteConfigValues values;
    // After every completed fetch attempt, successful or not.
    std::function<void()> OnFetchDone;

    void LoadData();
    // Registers the cached values as the defaults and starts one fetch.
    void Init();
    void FetchDataAsync();
    void FetchComplete(FetchOutcome outcome);
    void RefrectProperties();
    void SaveData();

    RemoteConfigService* service() { return service_.get(); }
    bool fetching() const { return fetchesInFlight_ > 0; }

    bool open_ad_on_off() const override { return values.open_ad_on_off; }
    bool offline_play_on_off() const override { return values.offline_play_on_off; }
    int inter_ad_capping_time() const override { return values.inter_ad_capping_time; }
    int special_inter_ad_capping_time() const override { return values.special_inter_ad_capping_time; }
    int open_ad_capping_time() const override { return values.open_ad_capping_time; }
    std::string OPEN_AD_UNIT_ID() const override { return values.OPEN_AD_UNIT_ID; }
    std::string NATIVE_AD_UNIT_ID() const override { return values.NATIVE_AD_UNIT_ID; }
    int inter_ad_loop_time() const override { return values.inter_ad_loop_time; }
    int time_pause_to_show_AOA() const override { return values.time_pause_to_show_AOA; }
    bool auto_fill_on_off() const override { return values.auto_fill_on_off; }
    bool open_rate_on_off() const override { return values.open_rate_on_off; }
    int time_delay_to_show_inter() const override { return values.time_delay_to_show_inter; }

    nlohmann::ordered_json State() const override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::unique_ptr<RemoteConfigService> service_;
    int fetchesInFlight_ = 0;
};

}  // namespace game
