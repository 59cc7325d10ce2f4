#pragma once
#include <functional>
#include <vector>

namespace game {

// Calls handed back at the start of the next frame, never inside the call that queued them,
// so a caller's continuation always runs after the caller has returned.
class NextFrameCalls {
public:
    void Post(std::function<void()> fn) { queued_.push_back(std::move(fn)); }
    // Runs what was queued before this call; calls queued meanwhile wait for the next frame.
    void Run() {
        std::vector<std::function<void()>> due;
        due.swap(queued_);
        for (auto& fn : due)
            if (fn) fn();
    }
    size_t pending() const { return queued_.size(); }

private:
    std::vector<std::function<void()>> queued_;
};

}  // namespace game
