#pragma once
#include <cstdint>
#include <limits>

namespace engine {

// The app's time. Game time advances by the frame delta times the time scale and stands
// still at scale 0; real time always advances. One Clock per World.
class Clock {
public:
    // Frames longer than this are clamped, so a stall does not teleport the game.
    static constexpr double kMaxDelta = 0.1;

    double time() const { return time_; }
    double unscaledTime() const { return realTime_; }
    double realtimeSinceStartup() const { return realTime_; }
    float deltaTime() const { return float(delta_); }
    float unscaledDeltaTime() const { return float(realDelta_); }
    float timeScale() const { return float(timeScale_); }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    int64_t frameCount() const { return frameCount_; }

    // Real seconds until game time (or real time) reaches `deadline`: 0 when it has, infinity
    // for game time while the time scale is 0.
    double RealSecondsUntil(double deadline, bool realTime) const {
        const double left = deadline - (realTime ? realTime_ : time_);
        if (left <= 0) return 0;
        if (realTime) return left;
        return timeScale_ > 0 ? left / timeScale_ : std::numeric_limits<double>::infinity();
    }

    // Time that passed while the loop slept with nothing moving: both clocks advance by all of
    // it (no clamp: nothing was animating, so nothing can jump), but it is not a frame.
    void PassIdle(double realSeconds) {
        if (realSeconds <= 0) return;
        realTime_ += realSeconds;
        time_ += realSeconds * timeScale_;
        idleSinceFrame_ += realSeconds;
    }
    // Real seconds passed idle between the last frame and this one (what waits counted in
    // frame deltas, such as tween delays, must add).
    double idleBeforeFrame() const { return idleBeforeFrame_; }

    // Starts a frame that lasted `realSeconds`.
    void Advance(double realSeconds) {
        if (realSeconds < 0) realSeconds = 0;
        if (realSeconds > kMaxDelta) realSeconds = kMaxDelta;
        idleBeforeFrame_ = idleSinceFrame_;
        idleSinceFrame_ = 0;
        realDelta_ = realSeconds;
        delta_ = realSeconds * timeScale_;
        realTime_ += realSeconds;
        time_ += delta_;
        ++frameCount_;
    }

private:
    double time_ = 0;
    double realTime_ = 0;
    double delta_ = 0;
    double realDelta_ = 0;
    double timeScale_ = 1;
    int64_t frameCount_ = 0;
    double idleSinceFrame_ = 0;
    double idleBeforeFrame_ = 0;
};

}  // namespace engine
