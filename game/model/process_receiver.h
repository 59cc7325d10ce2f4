#pragma once

namespace game {

// What a model reports its progress to: the progress bar widget of a tile or of the session.
class ProcessReceiver {
public:
    virtual ~ProcessReceiver() = default;
    // Back to empty.
    virtual void ResetUI() = 0;
    // Adds `value` (a share of the whole, 0..1) to the shown progress; the bar clamps at full.
    virtual void UpdateProcess(float value) = 0;
};

}  // namespace game
