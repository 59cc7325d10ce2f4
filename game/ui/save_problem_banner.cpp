#include "game/ui/save_problem_banner.h"

#include "engine/core/world.h"
#include "engine/store/save_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/data/progress_record.h"
#include "game/ui/ui_kit.h"
#include "game/ui/widget_sync.h"

namespace game {

namespace {
constexpr int kBannerCanvasOrder = 1100;  // above the ads too: this is about the player's work
}  // namespace

SaveProblemBanner& CreateSaveProblemBanner(engine::World& world) {
    engine::GameObject& go = world.CreateObject("SaveProblemCanvas");
    go.AddComponent<engine::Canvas>().sortingOrder = kBannerCanvasOrder;
    world.DontDestroyOnLoad(go);
    return go.AddComponent<SaveProblemBanner>();
}

void SaveProblemBanner::Awake() {
    engine::World& w = world();
    // Below the top row of buttons and clear of the side column, and it takes no taps: the
    // player keeps every control while it shows.
    engine::GameObject& strip = uikit::Placed(w, &transform(), "SaveProblem", {0.5f, 1}, {0, -350}, {660, 130});
    uikit::AddImage(strip, "Button", glm::vec4(0.78f, 0.20f, 0.22f, 0.95f)).raycastTarget = false;
    engine::GameObject& label = uikit::Filling(w, &strip.transform(), "Label", {24, 0}, {-24, 0});
    uikit::AddText(label, "", 32, uikit::colors::kWhite, engine::TextAnchor::MiddleCenter, true);
    root_ = strip.id();
    label_ = label.id();
    strip.SetActive(false);
}

void SaveProblemBanner::ShowNotice(const std::string& text) {
    notice_ = text;
    noticeUntil_ = world().clock().unscaledTime() + kNoticeSeconds;
}

void SaveProblemBanner::Show(const std::string& text) {
    if (text == shown_) return;
    shown_ = text;
    // "Progress can't be saved:" over its reason reads better than a break mid-phrase.
    std::string lines = text;
    if (const size_t colon = lines.find(": "); colon != std::string::npos) lines.replace(colon, 2, ":\n");
    SetText(world(), label_, lines);
    if (engine::GameObject* go = world().Resolve(root_)) go->SetActive(!text.empty());
}

void SaveProblemBanner::Update() {
    // A record repaired at start is told once, as soon as it is loaded.
    if (!noticeTaken_ && world().Get<ProgressRecord>().isSetUp()) {
        noticeTaken_ = true;
        const std::string& message = world().Get<ProgressRecord>().setUpResult().playerMessage;
        if (!message.empty()) ShowNotice(message);
    }
    const auto problem = world().Get<engine::SaveStore>().writeProblem();
    if (problem != engine::SaveStore::WriteProblem::None) {
        Show(std::string("Progress can't be saved: ") + engine::SaveStore::Describe(problem));
    } else if (!notice_.empty() && world().clock().unscaledTime() < noticeUntil_) {
        Show(notice_);
    } else {
        Show("");
    }
}

}  // namespace game
