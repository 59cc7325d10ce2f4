#include "game/notifications/notification_banner.h"

#include "engine/core/world.h"
#include "engine/ui/text.h"

namespace game {

namespace {

void SetText(engine::World& world, engine::ObjectId id, const std::string& text) {
    engine::GameObject* go = world.Resolve(id);
    if (auto* t = go ? go->GetComponent<engine::Text>() : nullptr) t->SetText(text);
}

}  // namespace

void NotificationBanner::Show(const std::string& title, const std::string& body) {
    title_ = title;
    body_ = body;
    SetText(world(), txtTitle, title);
    SetText(world(), txtBody, body);
    if (engine::GameObject* c = world().Resolve(card)) c->SetActive(true);
    // The newest reminder replaces the one shown and gets its full time.
    if (hideRoutine_) StopRoutine(hideRoutine_);
    hideRoutine_ = StartRoutine(HideLater(engine::Handle<NotificationBanner>(this)));
}

void NotificationBanner::Hide() {
    if (hideRoutine_) StopRoutine(hideRoutine_);
    hideRoutine_ = {};
    if (engine::GameObject* c = world().Resolve(card)) c->SetActive(false);
}

bool NotificationBanner::isShown() const {
    engine::GameObject* c = world().Resolve(card);
    return c && c->activeInHierarchy();
}

engine::Routine NotificationBanner::HideLater(engine::Handle<NotificationBanner> self) {
    // Real time: a reminder shown while the game is paused still goes away.
    co_await engine::WaitRealSeconds{kShowSeconds};
    if (NotificationBanner* s = self.Get()) {
        s->hideRoutine_ = {};  // finishing on its own: nothing to stop
        s->Hide();
    }
}

}  // namespace game
