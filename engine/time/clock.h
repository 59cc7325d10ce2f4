#pragma once
#include <cstdint>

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

    // Starts a frame that lasted `realSeconds`.
    void Advance(double realSeconds) {
        if (realSeconds < 0) realSeconds = 0;
        if (realSeconds > kMaxDelta) realSeconds = kMaxDelta;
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
};

}  // namespace engine
