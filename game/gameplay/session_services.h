#pragma once
#include <string_view>

namespace game {

// The outside services the session calls. Each is optional: with none installed the session
// behaves as the game does when the service has nothing to offer (no event sent, no ad ready,
// the device online, remote values at their defaults, no sound).

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void LogEvent(std::string_view name) = 0;
    virtual void LogEventCheckPoint(std::string_view name) = 0;
};

class AdsGate {
public:
    virtual ~AdsGate() = default;
    // Whether an interstitial could be shown now; starts loading one when none is ready.
    virtual bool IsReadyToShowInterstitail(bool ignoreCapping, bool special) = 0;
    virtual bool AdsRewardedRedy() const = 0;
    virtual bool CheckInternet() const = 0;
    // The "is_tutorial" flag: no model completed yet.
    virtual bool IsTutorial() const = 0;
    virtual void SetIsTutorial(bool value) = 0;
};

class RemoteValues {
public:
    virtual ~RemoteValues() = default;
    virtual bool auto_fill_on_off() const = 0;
};

enum class HapticPreset { SoftImpact, MediumImpact, Success };

class SessionFeedback {
public:
    virtual ~SessionFeedback() = default;
    // The click sound, and the soft-impact haptic when haptics are on.
    virtual void PlayClick() = 0;
    // The click sound alone.
    virtual void PlayClickSound() = 0;
    // One of the two ball-impact sounds (1 or 2).
    virtual void PlaySoundBallImpactDrop(int which) = 0;
    virtual bool isVibrationOn() const = 0;
    virtual void PlayHaptic(HapticPreset preset) = 0;
};

}  // namespace game
