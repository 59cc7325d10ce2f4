#pragma once

namespace game {

enum class HapticPreset { SoftImpact, MediumImpact, Success };

// Sound and haptic feedback of buttons and of the play session.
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
    // The win sound, and the success haptic when haptics are on.
    virtual void PlayWin() = 0;
};

// Silence: no sound, vibration off.
class NullSessionFeedback : public SessionFeedback {
public:
    void PlayClick() override {}
    void PlayClickSound() override {}
    void PlaySoundBallImpactDrop(int) override {}
    bool isVibrationOn() const override { return false; }
    void PlayHaptic(HapticPreset) override {}
    void PlayWin() override {}
};

}  // namespace game
