#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/routine/routine.h"

namespace game {

// The in-game stand-in for a desktop notification: a card that drops in at the top of the
// screen with the reminder's title and text, and goes after a few seconds or when tapped.
// The component stays on an always-active holder; only the card is shown and hidden.
class NotificationBanner : public engine::Component {
public:
    static constexpr double kShowSeconds = 5.0;

    // --- scene
    engine::ObjectId card;
    engine::ObjectId txtTitle;
    engine::ObjectId txtBody;

    void Show(const std::string& title, const std::string& body);
    void Hide();
    bool isShown() const;
    const std::string& title() const { return title_; }
    const std::string& body() const { return body_; }

private:
    static engine::Routine HideLater(engine::Handle<NotificationBanner> self);

    std::string title_, body_;
    engine::RoutineHandle hideRoutine_;
};

}  // namespace game
