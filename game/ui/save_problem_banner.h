#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object_id.h"

namespace engine {
class World;
}

namespace game {

// A strip at the top of every screen that tells the player when progress is not reaching the
// disk ("Progress can't be saved: the disk is full"), for as long as that lasts, and for a
// while after start when a damaged record had to be repaired.
class SaveProblemBanner : public engine::Component {
public:
    static constexpr double kNoticeSeconds = 8.0;

    // Shows `text` for kNoticeSeconds of real time (damage found at start).
    void ShowNotice(const std::string& text);
    // What the strip says now; empty when hidden.
    const std::string& shownText() const { return shown_; }

    void Awake() override;
    void Update() override;

private:
    void Show(const std::string& text);

    engine::ObjectId root_;
    engine::ObjectId label_;
    std::string shown_;
    std::string notice_;
    double noticeUntil_ = 0;
    bool noticeTaken_ = false;
};

// The banner on its own canvas above every screen, kept across scene loads.
SaveProblemBanner& CreateSaveProblemBanner(engine::World& world);

}  // namespace game
