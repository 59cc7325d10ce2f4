#pragma once
#include <chrono>
#include <memory>

#include "engine/core/singleton.h"

namespace sdk::ads {
class SecondFullScreenAd;
}

namespace game {

// Loads and shows app-open ads on the second ad network. A loaded ad may be shown for four
// hours; a close loads the next one and tells the ads manager when it closed.
class AOAManager : public engine::Singleton<AOAManager> {
public:
    using UtcTime = std::chrono::system_clock::time_point;
    static constexpr std::chrono::hours TIMEOUT{4};

    void LoadAd();
    // True when an ad went up.
    bool ShowAd();
    void DestroyAd();
    void LogResponseInfo() const;

    bool hasAd() const { return bool(_appOpenAd); }
    bool isShowing() const { return showing_; }
    int shownThisRun() const { return shown_; }

private:
    UtcTime NowUtc() const;
    void Attach(std::shared_ptr<sdk::ads::SecondFullScreenAd> ad);

    // Expiry is kept in UTC so a change of the local clock's zone never stretches it.
    UtcTime _expireTime{};
    std::shared_ptr<sdk::ads::SecondFullScreenAd> _appOpenAd;
    bool showing_ = false;
    int shown_ = 0;
    int loadSerial_ = 0;
};

}  // namespace game
