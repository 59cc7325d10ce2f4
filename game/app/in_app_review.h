#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/singleton.h"
#include "engine/routine/routine.h"

namespace game {

// The in-app review: ask the review service for a flow, then launch it. On the desktop the
// service is a small dialog of our own ("review.request" and "review.launch" are its faultable
// operations); when either step fails the game's store page opens in the browser, from the
// address in the settings file only. With no address set, a toast and the log say so. The
// service never tells whether the player rated, so nothing is recorded. I() is the instance.
class InAppReview : public engine::Singleton<InAppReview> {
public:
    static inline const std::string kRequestOperation = "review.request";
    static inline const std::string kLaunchOperation = "review.launch";

    // --- scene
    engine::ObjectId dialog;  // the review dialog, shown while a flow is launched

    // The review token from a request, cleared after use.
    std::optional<int> playReviewInfo;

    void StartRequestReview();
    // The player closed the dialog (either button): the launched flow is complete.
    void OnDialogClosed();

    bool running() const { return running_; }
    // How many times the store page was asked for (for tests and the dump).
    int storePageRequests() const { return storePageRequests_; }

private:
    static engine::Routine RequestReview(engine::Handle<InAppReview> self);
    void OpenStorePage();

    bool running_ = false;
    bool dialogClosed_ = false;
    int storePageRequests_ = 0;
    int nextToken_ = 1;
};

}  // namespace game
