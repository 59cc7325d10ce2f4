/*
 * Queues callbacks with a due time and runs them from Tick, so that a request made through Answer
 * gets its reply in a later tick, shaped by what Decide returns for that operation. Time moves
 * only when Tick stores a new now_, and After counts its delays from that stored value. The random
 * generator and the house-ad index are shared by every user of one core, so the order in which
 * loads are answered decides who gets which ad.
 */
#include "sdk/ads/ad_network_core.h"

#include <algorithm>

namespace sdk::ads {

std::string_view FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "INTER";
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::Banner: return "BANNER";
        case AdFormat::Mrec: return "MREC";
        case AdFormat::AppOpen: return "APPOPEN";
        case AdFormat::Native: return "NATIVE";
    }
    return "UNKNOWN";
}

AdNetworkCore::AdNetworkCore(NetworkProfile profile, uint64_t seed) : profile_(std::move(profile)), rng_(seed) {}

void AdNetworkCore::After(double delay, std::function<void()> fn) {
    // A negative delay counts as zero. The growing order number makes callbacks with equal due
    // times run first in, first out.
    queue_.push_back(Pending{now_ + std::max(0.0, delay), nextOrder_++, std::move(fn)});
}

void AdNetworkCore::Tick(double realNow) {
    // A callback that calls Tick again returns here, so the outer loop stays the one place that
    // drains the queue.
    if (ticking_) return;
    ticking_ = true;
    now_ = realNow;
    // Only what was queued before this tick began may run in it.
    const uint64_t limit = nextOrder_;
    for (;;) {
        // Runnable entries sort ahead of the others, then by due time, then by order. If the
        // minimum is not runnable, nothing is, and the loop can stop.
        auto due = std::min_element(queue_.begin(), queue_.end(), [&](const Pending& a, const Pending& b) {
            const bool aReady = a.order < limit && a.due <= now_;
            const bool bReady = b.order < limit && b.due <= now_;
            if (aReady != bReady) return aReady;
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (due == queue_.end() || due->order >= limit || due->due > now_) break;
        // The callback leaves the queue before it runs, because it may call After and reallocate
        // queue_, which would invalidate `due`.
        auto fn = std::move(due->fn);
        queue_.erase(due);
        fn();
    }
    ticking_ = false;
}

Outcome AdNetworkCore::Decide(std::string_view operation) const {
    return outcomes_ ? outcomes_(operation) : Outcome{};
}

void AdNetworkCore::Answer(std::string_view operation, double latency, std::function<void()> ok,
                           std::function<void(const AdError&)> failed) {
    const Outcome outcome = Decide(operation);
    switch (outcome.kind) {
        case Outcome::Kind::Normal: After(latency, std::move(ok)); break;
        case Outcome::Kind::Fail:
            After(latency, [failed = std::move(failed), error = outcome.error] {
                if (failed) failed(error);
            });
            break;
        case Outcome::Kind::Never: break;
        case Outcome::Kind::Twice:
            // Copied here and moved on the next line, since the first queued answer needs `ok`
            // intact.
            After(latency, ok);
            After(latency, std::move(ok));
            break;
        case Outcome::Kind::Late: After(latency + outcome.lateSeconds, std::move(ok)); break;
    }
}

// A rate of 0.25 fills when the draw from 0 to 1 falls below 0.25. Rates at or beyond either end
// use up no random number.
bool AdNetworkCore::Fills() {
    if (profile_.fillRate >= 1.0f) return true;
    if (profile_.fillRate <= 0.0f) return false;
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_) < profile_.fillRate;
}

AdSurface::FullScreenCard AdNetworkCore::CardFor(AdFormat format, const HouseCreative& creative) const {
    AdSurface::FullScreenCard card;
    card.format = format;
    card.creative = creative;
    card.closableAfterSeconds = profile_.closableAfterSeconds;
    card.rewardAfterSeconds = format == AdFormat::Rewarded ? profile_.rewardAfterSeconds : 0;
    return card;
}

HouseCreative AdNetworkCore::NextCreative() {
    if (inventory_.empty()) return {};
    // The index only grows and the remainder wraps it: three creatives come out as 0, 1, 2, 0.
    return inventory_[nextCreative_++ % inventory_.size()];
}

}  // namespace sdk::ads
