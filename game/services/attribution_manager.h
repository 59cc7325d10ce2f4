#pragma once
#include <string>

#include "engine/core/singleton.h"

namespace game {

// Starts the attribution service (operation "attribution.start") with the developer key of the
// settings file, once the ad layer reports it is up. Its notifications only reach the log.
class AttributionManager : public engine::Singleton<AttributionManager> {
public:
    static AttributionManager* Instance() { return I(); }

    std::string devKey;
    std::string appID;

    void Init();
    bool started() const { return started_; }

    void onConversionDataSuccess(const std::string& data);
    void onConversionDataFail(const std::string& error);
    void onAppOpenAttribution(const std::string& data);
    void onAppOpenAttributionFailure(const std::string& error);

protected:
    void Awake() override;

private:
    bool started_ = false;
};

}  // namespace game
