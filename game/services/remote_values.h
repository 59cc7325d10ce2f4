#pragma once
#include <string>

namespace game {

// The game's tunable values, one read-only getter each. Read them at the moment of use: a value
// that arrives later in the run takes effect at its next use. Durations are whole seconds.
class RemoteValues {
public:
    virtual ~RemoteValues() = default;
    virtual bool open_ad_on_off() const = 0;
    virtual bool offline_play_on_off() const = 0;
    virtual int inter_ad_capping_time() const = 0;
    virtual int special_inter_ad_capping_time() const = 0;
    virtual int open_ad_capping_time() const = 0;
    virtual std::string OPEN_AD_UNIT_ID() const = 0;
    virtual std::string NATIVE_AD_UNIT_ID() const = 0;
    virtual int inter_ad_loop_time() const = 0;
    virtual int time_pause_to_show_AOA() const = 0;
    virtual bool auto_fill_on_off() const = 0;
    virtual bool open_rate_on_off() const = 0;
    virtual int time_delay_to_show_inter() const = 0;
};

// The values of a first start that has never heard from the server. The ad unit ids have no
// built-in value: they come from the settings file, so with none the units are empty.
class NullRemoteValues : public RemoteValues {
public:
    bool open_ad_on_off() const override { return true; }
    bool offline_play_on_off() const override { return true; }
    int inter_ad_capping_time() const override { return 30; }
    int special_inter_ad_capping_time() const override { return 10; }
    int open_ad_capping_time() const override { return 30; }
    std::string OPEN_AD_UNIT_ID() const override { return {}; }
    std::string NATIVE_AD_UNIT_ID() const override { return {}; }
    int inter_ad_loop_time() const override { return 30; }
    int time_pause_to_show_AOA() const override { return 15; }
    bool auto_fill_on_off() const override { return true; }
    bool open_rate_on_off() const override { return true; }
    int time_delay_to_show_inter() const override { return 20; }
};

}  // namespace game
