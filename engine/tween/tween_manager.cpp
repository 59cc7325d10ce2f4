/*
 * Advances tweens held in a list that only PostUpdate shrinks. Killing, finishing or losing a
 * target just marks an entry done, so PostUpdate can walk the list by index while callbacks kill
 * or add tweens. Add stores the settings and returns a TweenRef holding an id, whose setters look
 * the entry up again and change it in place. Each step leads from elapsed time through the delay,
 * capture, ApplyEase and apply, and ends in Finish.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace engine {

// Like the other setters, this does nothing on a default-made ref or once the tween is done,
// because the lookup then gives null.
TweenRef& TweenRef::SetEase(Ease ease) {
    if (auto* t = manager_ ? manager_->Find(id_) : nullptr) t->settings.ease = ease;
    return *this;
}
TweenRef& TweenRef::SetDelay(float seconds) {
    if (auto* t = manager_ ? manager_->Find(id_) : nullptr) t->settings.delay = seconds;
    return *this;
}
TweenRef& TweenRef::SetUpdate(bool realTime) {
    if (auto* t = manager_ ? manager_->Find(id_) : nullptr) t->settings.realTime = realTime;
    return *this;
}
TweenRef& TweenRef::OnComplete(std::function<void()> fn) {
    if (auto* t = manager_ ? manager_->Find(id_) : nullptr) t->settings.onComplete = std::move(fn);
    return *this;
}
TweenRef& TweenRef::BindTo(const Component& owner) {
    if (auto* t = manager_ ? manager_->Find(id_) : nullptr) t->settings.owner = owner.id();
    return *this;
}
void TweenRef::Kill(bool complete) {
    if (auto* t = manager_ ? manager_->Find(id_) : nullptr) manager_->Finish(*t, complete);
}
bool TweenRef::IsActive() const { return manager_ && manager_->Find(id_) != nullptr; }

TweenRef TweenManager::Add(TweenSpec settings) {
    auto t = std::make_unique<Tween>();
    t->id = nextId_++;
    t->settings = std::move(settings);
    t->createdFrame = world().clock().frameCount();
    // Copied before the move below, which leaves t null.
    uint64_t id = t->id;
    tweens_.push_back(std::move(t));
    return TweenRef(this, id);
}

TweenManager::Tween* TweenManager::Find(uint64_t id) {
    // Ids grow with each Add and removal keeps the order, so the list is sorted by id.
    auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                               [](const std::unique_ptr<Tween>& t, uint64_t v) { return t->id < v; });
    if (it == tweens_.end() || (*it)->id != id || (*it)->done) return nullptr;
    return it->get();
}

// Marking done comes first, so a callback that kills this same tween finds nothing left to finish.
// A tween completed during its delay has no start value yet, so capture runs before apply. The end
// is written as a plain 1, bypassing the ease curve.
void TweenManager::Finish(Tween& t, bool runCompletion) {
    if (t.done) return;
    t.done = true;
    if (!runCompletion || !Alive(t)) return;
    if (!t.started && t.settings.capture) t.settings.capture();
    if (t.settings.apply) t.settings.apply(1.0f);
    if (auto fn = std::move(t.settings.onComplete)) fn();
}

bool TweenManager::Alive(const Tween& t) const {
    GameObject* target = world().Resolve(t.settings.target);
    if (!target || target->isPendingDestroy()) return false;
    return !t.settings.owner || world().IsLive(t.settings.owner);
}

int TweenManager::Kill(ObjectId target, bool complete) {
    int n = 0;
    // The size is read again on each pass, because a completion run by Finish may add tweens and
    // reallocate the list.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = *tweens_[i];
        if (!t.done && t.settings.target == target) {
            Finish(t, complete);
            ++n;
        }
    }
    return n;
}

void TweenManager::KillAll() {
    for (auto& t : tweens_) t->done = true;
}

void TweenManager::RestartAll() {
    for (auto& t : tweens_) {
        if (t->done) continue;
        // The start value must be written back before started is cleared, because capture will
        // read it again. A move from 0 to 10 stopped at 6 returns to 0 first; otherwise it would
        // replay from 6. The delay is waited out again too.
        if (t->started && t->settings.apply && world().Resolve(t->settings.target)) t->settings.apply(0.0f);
        t->elapsed = 0;
        t->started = false;
    }
}

size_t TweenManager::ActiveCount() const {
    return std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->done; });
}

void TweenManager::PostUpdate() {
    const Clock& clock = world().clock();
    // Tweens created by a completion start on the next frame.
    size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        Tween& t = *tweens_[i];
        if (t.done) continue;
        if (!Alive(t)) {
            t.done = true;
            continue;
        }
        float dt = t.settings.realTime ? clock.unscaledDeltaTime() : clock.deltaTime();
        // A delay also runs while the loop sleeps (only delays can: a running tween keeps it awake).
        if (!t.started && t.createdFrame < clock.frameCount()) dt += float(clock.idleBeforeFrame() * (t.settings.realTime ? 1.0 : clock.timeScale()));
        t.elapsed += dt;
        if (t.elapsed < t.settings.delay) continue;
        if (!t.started) {
            t.started = true;
            if (t.settings.capture) t.settings.capture();
        }
        float active = t.elapsed - t.settings.delay;
        // Time beyond the delay already counts: with delay 0.5, duration 2 and elapsed 1.5, active
        // is 1 and progress 0.5. A zero duration skips the division and finishes on the first step
        // after the delay.
        float progress = t.settings.duration <= 0 ? 1.0f : std::min(1.0f, active / t.settings.duration);
        if (progress >= 1.0f) {
            Finish(t, true);
        } else if (t.settings.apply) {
            t.settings.apply(ApplyEase(t.settings.ease, progress));
        }
    }
    std::erase_if(tweens_, [](const auto& t) { return t->done; });
}

double TweenManager::SecondsUntilDue() const {
    const Clock& clock = world().clock();
    double soonest = kNothingDue;
    for (const auto& t : tweens_) {
        if (t->done) continue;
        const double left = double(t->settings.delay) - double(t->elapsed);
        // A running tween needs every frame, and an expired delay needs the next one, so either
        // settles the answer at once.
        if (t->started || left <= 0) return 0;
        // The delay counts in the tween's own clock: game time is slowed by the time scale.
        soonest = std::min(soonest, t->settings.realTime ? left : clock.RealSecondsUntil(clock.time() + left, false));
    }
    return soonest;
}

void TweenManager::OnObjectDestroyed(ObjectId id) {
    for (auto& t : tweens_) {
        if (t->settings.target == id) t->done = true;
    }
}

}  // namespace engine
