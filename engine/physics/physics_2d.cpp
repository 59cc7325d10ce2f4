/*
 * Answers overlap queries on flat colliders and turns changes in overlap into enter and exit
 * events. Colliders are held as ids in the order they were added, and Live resolves them afresh
 * for each query. UpdateTriggers compares the pairs that overlap now with touching_, the pairs
 * from the last pass, and reports the differences; Drop ends a collider's pairs at once, without
 * waiting for that pass.
 */
#include "engine/physics/physics_2d.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

void Physics2D::Register(Collider2D& c) {
    if (std::find(colliders_.begin(), colliders_.end(), c.id()) == colliders_.end()) colliders_.push_back(c.id());
}

void Physics2D::Unregister(Collider2D& c) {
    // Drop goes first so that the partners hear the exit while this collider can still be passed
    // to them.
    Drop(c);
    std::erase(colliders_, c.id());
}

void Physics2D::Drop(Collider2D& c) {
    // Pairs with this collider end now; the other one hears about it.
    std::vector<std::pair<ComponentId, ComponentId>> ended;
    // Collected first, because erasing while looping over the set would invalidate the iterator,
    // and listeners may change touching_ too.
    for (const auto& pair : touching_) {
        if (pair.first == c.id() || pair.second == c.id()) ended.push_back(pair);
    }
    for (const auto& pair : ended) {
        // Erased before the signals go out, so a nested Drop or the next UpdateTriggers doesn't
        // report the same exit again.
        touching_.erase(pair);
        ComponentId otherId = pair.first == c.id() ? pair.second : pair.first;
        auto* other = static_cast<Collider2D*>(world().Resolve(otherId));
        if (!other) continue;
        other->onTriggerExit2D.Emit(c);
        c.onTriggerExit2D.Emit(*other);
    }
}

std::vector<Collider2D*> Physics2D::Live(int layerMask) const {
    std::vector<Collider2D*> out;
    for (ComponentId id : colliders_) {
        auto* c = static_cast<Collider2D*>(world().Resolve(id));
        if (c && c->isActiveAndEnabled() && (layerMask & LayerBit(c->gameObject().layer()))) out.push_back(c);
    }
    return out;
}

Collider2D* Physics2D::OverlapPoint(glm::vec2 p, int layerMask) const {
    auto all = OverlapPointAll(p, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(glm::vec2 p, int layerMask) const {
    std::vector<Collider2D*> out;
    auto live = Live(layerMask);
    // Walks backwards so that the last-added collider comes first, which is the one OverlapPoint
    // returns.
    for (auto it = live.rbegin(); it != live.rend(); ++it) {
        if ((*it)->OverlapPoint(p)) out.push_back(*it);
    }
    return out;
}

std::vector<Collider2D*> Physics2D::OverlapCollider(const Collider2D& c, int layerMask) const {
    std::vector<Collider2D*> out;
    for (Collider2D* o : Live(layerMask)) {
        if (o != &c && c.Overlaps(*o)) out.push_back(o);
    }
    return out;
}

void Physics2D::UpdateTriggers() {
    auto live = Live(kAllLayers);
    std::set<std::pair<ComponentId, ComponentId>> now;
    for (size_t i = 0; i < live.size(); ++i) {
        for (size_t j = i + 1; j < live.size(); ++j) {
            Collider2D* a = live[i];
            Collider2D* b = live[j];
            // One trigger in the pair is enough. This and the next test are cheap and spare the
            // corner work of Overlaps.
            if (!a->isTrigger && !b->isTrigger) continue;
            if (&a->gameObject() == &b->gameObject()) continue;
            if (!a->Overlaps(*b)) continue;
            // The smaller id goes first, so a pair has one key whatever the order of the list: ids
            // 7 and 3 are stored as (3, 7) in either case.
            now.insert(a->id() < b->id() ? std::make_pair(a->id(), b->id()) : std::make_pair(b->id(), a->id()));
        }
    }
    std::vector<std::pair<ComponentId, ComponentId>> began, ended;
    for (const auto& p : now) {
        if (!touching_.count(p)) began.push_back(p);
    }
    for (const auto& p : touching_) {
        if (!now.count(p)) ended.push_back(p);
    }
    // Replaced before any listener runs: a Drop called from a listener then edits the new set, and
    // its change isn't overwritten afterwards.
    touching_ = std::move(now);
    // Listeners may destroy or disable colliders: resolve each before telling it.
    auto tell = [&](const std::pair<ComponentId, ComponentId>& p, bool enter) {
        auto* a = static_cast<Collider2D*>(world().Resolve(p.first));
        auto* b = static_cast<Collider2D*>(world().Resolve(p.second));
        if (!a || !b) return;
        (enter ? a->onTriggerEnter2D : a->onTriggerExit2D).Emit(*b);
        // Resolved again because the first listener may have destroyed either collider.
        a = static_cast<Collider2D*>(world().Resolve(p.first));
        b = static_cast<Collider2D*>(world().Resolve(p.second));
        if (!a || !b) return;
        (enter ? b->onTriggerEnter2D : b->onTriggerExit2D).Emit(*a);
    };
    // Exits are told before enters, so a listener that tracks one current partner lets go of the
    // old before it gets the new.
    for (const auto& p : ended) tell(p, false);
    for (const auto& p : began) tell(p, true);
}

}  // namespace engine
