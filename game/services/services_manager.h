#pragma once
#include <string>

#include "engine/core/singleton.h"

namespace game {

// Waits until the outside services' dependencies are available (up to 60 checks, one per game
// second; the operation "services.dependencies" of the fault injector), then starts remote
// configuration once.
class ServicesManager : public engine::Singleton<ServicesManager> {
public:
    static constexpr int kMaxChecks = 60;

    static ServicesManager* Instance() { return I(); }

    bool isInitialized = false;
    float _timeInit = 0;

    // A check's answer (main thread): `status` names what was missing.
    void OnDependencyCheck(bool available, const std::string& status);

protected:
    void Start() override;

private:
    void Check();

    bool remoteConfigStarted_ = false;
};

}  // namespace game
