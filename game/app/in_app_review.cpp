/*
 * Runs one review flow as a routine: ask the service, show the dialog and wait for it to close,
 * then launch. Each service step goes through Ask and WaitForAnswer, which share a small result
 * object that is polled once a frame. A failed or unanswered step leads to OpenStorePage. The
 * routine looks its component up again after each wait, since it may be gone by then.
 */
#include "game/app/in_app_review.h"

#include <memory>

#include "engine/faults/fault_injector.h"
#include "engine/log/log.h"
#include "engine/platform/system_opener.h"
#include "game/services/services.h"

namespace game {

namespace {

// The answer of one faultable step, filled in at a later frame.
struct StepResult {
    bool done = false;
    bool ok = false;
    std::string error;
};

// Returns at once with an unfinished result. The callbacks share ownership of it, so an answer
// that comes after the caller stopped waiting still has somewhere to write.
std::shared_ptr<StepResult> Ask(engine::World& world, const std::string& operation) {
    auto result = std::make_shared<StepResult>();
    Services& services = Services::Of(world);
    // Answers arrive at a later frame, never inside the request.
    services.nextFrame().Post([&world, operation, result] {
        Services::Of(world).faults().Deliver(
            operation,
            [result] {
                result->done = true;
                result->ok = true;
            },
            [result](int code, const std::string& text) {
                result->done = true;
                // An empty text would leave the log without a reason; code 7 then reads "error 7".
                result->error = text.empty() ? "error " + std::to_string(code) : text;
            });
    });
    return result;
}

// A service that never answers counts as a failure after a while, so nothing hangs.
constexpr double kAnswerTimeout = 10.0;

engine::Routine WaitForAnswer(engine::World& world, std::shared_ptr<StepResult> result) {
    // Unscaled time, so the limit still runs out while game time is stopped.
    const double until = world.clock().unscaledTime() + kAnswerTimeout;
    while (!result->done) {
        if (world.clock().unscaledTime() >= until) {
            result->done = true;
            result->error = "no answer";
            break;
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace

void InAppReview::StartRequestReview() {
    // One flow at a time: further requests are ignored until the routine clears the flag on its
    // way out.
    if (running_) return;
    running_ = true;
    StartRoutine(RequestReview(engine::Handle<InAppReview>(this)));
}

engine::Routine InAppReview::RequestReview(engine::Handle<InAppReview> self) {
    InAppReview* s = self.Get();
    engine::World& world = s->world();
    auto request = Ask(world, kRequestOperation);
    co_await WaitForAnswer(world, request);
    if (!(s = self.Get())) co_return;
    if (!request->ok) {
        engine::Log().warn("review: the request failed ({}); opening the store page", request->error);
        s->OpenStorePage();
        s->running_ = false;
        co_return;
    }
    s->playReviewInfo = s->nextToken_++;
    // Cleared before the dialog shows; a close left over from an earlier flow would end the wait
    // at once.
    s->dialogClosed_ = false;
    if (engine::GameObject* d = world.Resolve(s->dialog)) d->SetActive(true);
    while (self.Get() && !self.Get()->dialogClosed_) co_await engine::NextFrame{};
    if (!(s = self.Get())) co_return;
    auto launch = Ask(world, kLaunchOperation);
    co_await WaitForAnswer(world, launch);
    if (!(s = self.Get())) co_return;
    s->playReviewInfo.reset();
    if (!launch->ok) {
        engine::Log().warn("review: the review could not be shown ({}); opening the store page", launch->error);
        s->OpenStorePage();
    }
    s->running_ = false;
}

void InAppReview::OnDialogClosed() {
    if (engine::GameObject* d = world().Resolve(dialog)) d->SetActive(false);
    dialogClosed_ = true;
}

void InAppReview::OpenStorePage() {
    // Counts requests, including those where no address is set or the page doesn't open.
    ++storePageRequests_;
    const std::string& url = Services::Of(world()).settings().store.pageUrl;
    if (url.empty()) {
        const std::string text = "The store page would open here; no address is set in the settings file";
        engine::Log().info("review: {}", text);
        Services::Of(world()).ads().ShowMessage(text);
        return;
    }
    std::string why;
    if (world().Get<engine::SystemOpener>().OpenUrl(url, &why)) {
        engine::Log().info("review: opened {}", url);
        return;
    }
    engine::Log().info("review: the store page {} would open here ({})", url, why);
    Services::Of(world()).ads().ShowMessage("The store page is at " + url);
}

}  // namespace game
