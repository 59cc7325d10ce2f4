#pragma once
#include <chrono>
#include <optional>

namespace engine {

// Calendar date and time for daily and hourly rules. Tests and scripts move it forward
// or pin it; the game only ever asks Now().
class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    TimePoint Now() const {
        TimePoint base = fixed_ ? *fixed_ : std::chrono::system_clock::now();
        return base + offset_;
    }
    // Seconds since the Unix epoch, for storing.
    int64_t NowUnixSeconds() const {
        return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
    }
    void Advance(std::chrono::seconds by) { offset_ += by; }
    void Pin(TimePoint at) {
        fixed_ = at;
        offset_ = {};
    }
    void Unpin() { fixed_.reset(); }

private:
    std::optional<TimePoint> fixed_;
    std::chrono::seconds offset_{0};
};

}  // namespace engine
