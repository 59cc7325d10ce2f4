#include "engine/tween/tween_manager.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

TweenRef& TweenRef::SetEase(Ease ease) {
    if (auto* t = manager_ ? manager_->Find(id_) : nullptr) t->spec.ease = ease;
    return *this;
}
TweenRef& TweenRef::SetDelay(float seconds) {
    if (auto* t = manager_ ? manager_->Find(id_) : nullptr) t->spec.delay = seconds;
    return *this;
}
TweenRef& TweenRef::SetUpdate(bool realTime) {
    if (auto* t = manager_ ? manager_->Find(id_) : nullptr) t->spec.realTime = realTime;
    return *this;
}
TweenRef& TweenRef::OnComplete(std::function<void()> fn) {
    if (auto* t = manager_ ? manager_->Find(id_) : nullptr) t->spec.onComplete = std::move(fn);
    return *this;
}
void TweenRef::Kill(bool complete) {
    if (auto* t = manager_ ? manager_->Find(id_) : nullptr) manager_->Finish(*t, complete);
}
bool TweenRef::IsActive() const { return manager_ && manager_->Find(id_) != nullptr; }

TweenRef TweenManager::Add(TweenSpec spec) {
    auto t = std::make_unique<Tween>();
    t->id = nextId_++;
    t->spec = std::move(spec);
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

void TweenManager::Finish(Tween& t, bool runCompletion) {
    if (t.done) return;
    t.done = true;
    if (!runCompletion) return;
    GameObject* target = world().Resolve(t.spec.target);
    if (!target || target->isPendingDestroy()) return;
    if (!t.started && t.spec.capture) t.spec.capture();
    if (t.spec.apply) t.spec.apply(1.0f);
    if (auto fn = std::move(t.spec.onComplete)) fn();
}

int TweenManager::Kill(ObjectId target, bool complete) {
    int n = 0;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = *tweens_[i];
        if (!t.done && t.spec.target == target) {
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
        if (t->started && t->spec.apply && world().Resolve(t->spec.target)) t->spec.apply(0.0f);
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
        GameObject* target = world().Resolve(t.spec.target);
        if (!target || target->isPendingDestroy()) {
            t.done = true;
            continue;
        }
        float dt = t.spec.realTime ? clock.unscaledDeltaTime() : clock.deltaTime();
        t.elapsed += dt;
        if (t.elapsed < t.spec.delay) continue;
        if (!t.started) {
            t.started = true;
            if (t.spec.capture) t.spec.capture();
        }
        float active = t.elapsed - t.spec.delay;
        float progress = t.spec.duration <= 0 ? 1.0f : std::min(1.0f, active / t.spec.duration);
        if (progress >= 1.0f) {
            Finish(t, true);
        } else if (t.spec.apply) {
            t.spec.apply(ApplyEase(t.spec.ease, progress));
        }
    }
    std::erase_if(tweens_, [](const auto& t) { return t->done; });
}

void TweenManager::OnObjectDestroyed(ObjectId id) {
    for (auto& t : tweens_) {
        if (t->spec.target == id) t->done = true;
    }
}

}  // namespace engine
