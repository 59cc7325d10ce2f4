/*
 * Opens a small tool card on the current scene's canvas and runs the tool behind each button. The
 * component outlives the scenes but the card doesn't, so it holds the card by id and builds
 * another when that id no longer resolves. A reset takes two steps: ResetAndReload leaves for the
 * loading scene, and OnSceneLoaded clears the stores once that scene is in. The last result is
 * kept as text here, so a rebuilt card can show it.
 */
#include "game/app/developer_panel.h"

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/store/pref_store.h"
#include "engine/store/save_store.h"
#include "engine/ui/text.h"
#include "game/app/get_name.h"
#include "game/app/new_behaviour_script1.h"
#include "game/data/progress_record.h"
#include "game/scenes/loading_scene.h"
#include "game/selection/selection_screen_builder.h"
#include "game/ui/ui_kit.h"

namespace game {

namespace {
using namespace uikit;
constexpr glm::vec2 kCard{860, 1160};
constexpr glm::vec2 kButton{640, 150};
}  // namespace

void DeveloperPanel::OnEnable() {
    // A handle, so a scene event that comes after this component is gone does nothing.
    engine::Handle<DeveloperPanel> self(this);
    sceneLoaded_ = world().sceneLoaded.Connect([self](int index) {
        if (DeveloperPanel* s = self.Get()) s->OnSceneLoaded(index);
    });
}

void DeveloperPanel::OnDisable() { sceneLoaded_.Disconnect(); }

void DeveloperPanel::Update() {
    if (world().Get<engine::Input>().GetKeyDown(key)) Toggle();
}

bool DeveloperPanel::isOpen() const {
    const engine::GameObject* go = world().Resolve(panel_);
    return go && go->activeInHierarchy();
}

void DeveloperPanel::Toggle() {
    // The panel belongs to the scene's canvas and goes with it; it is made again when needed.
    engine::GameObject* go = world().Resolve(panel_);
    // An object waiting to be destroyed can still resolve, so that is checked too. Build returns a
    // hidden card, which the next line then opens.
    if (!go || go->isPendingDestroy()) go = &Build();
    go->SetActive(!go->activeSelf());
    // Moved to the last place under the canvas, so it is drawn over screens added since it was
    // built.
    if (go->activeSelf()) go->transform().SetSiblingIndex(go->transform().parent()->childCount() - 1);
}

void DeveloperPanel::Show(const std::string& text) {
    // Stored first: the text is kept even when no card is there to show it.
    lastResult_ = text;
    engine::GameObject* go = world().Resolve(resultText_);
    if (engine::Text* t = go ? go->GetComponent<engine::Text>() : nullptr) t->SetText(text);
}

engine::GameObject& DeveloperPanel::Build() {
    engine::Transform& canvas = EnsureCanvas(world());
    engine::GameObject& root = Filling(world(), &canvas, "DeveloperPanel");
    root.SetActive(false);
    Shade(world(), &root.transform(), "Shade");
    engine::GameObject& card = Placed(world(), &root.transform(), "Card", {0.5f, 0.5f}, {0, 0}, kCard);
    AddImage(card, "Panel", colors::kWhite);
    engine::GameObject& title = Placed(world(), &card.transform(), "Title", {0.5f, 1.0f}, {0, -50}, {760, 100});
    AddText(title, "Developer tools (" + key + ")", 60, colors::kInk, engine::TextAnchor::MiddleCenter, true);
    auto& tools = root.AddComponent<NewBehaviourScript1>();
    engine::Handle<NewBehaviourScript1> toolsRef(&tools);
    engine::Handle<DeveloperPanel> self(this);
    // The buttons hold an id and handles, so none of them keeps a pointer to an object that may
    // have been destroyed.
    engine::ObjectId canvasId = canvas.gameObject().id();
    struct Entry {
        const char* name;
        const char* label;
        glm::vec4 color;
        std::function<void()> run;
    };
    const Entry entries[] = {
        {"BtnDeleteData", "Reset progress", colors::kPink,
         [self] {
             if (DeveloperPanel* s = self.Get()) s->ResetAndReload();
         }},
        {"BtnTimeStamp", "Time stamp", colors::kTeal,
         [self, toolsRef] {
             DeveloperPanel* s = self.Get();
             NewBehaviourScript1* t = toolsRef.Get();
             if (!s || !t) return;
             t->SetUI();
             s->Show("time " + std::to_string(s->clock().time()) + " s (in the log)");
         }},
        {"BtnListScreens", "List screens", colors::kPurple,
         [self, canvasId] {
             DeveloperPanel* s = self.Get();
             // A missing panel also gives a null canvas, so the one check below covers both.
             engine::GameObject* c = s ? s->world().Resolve(canvasId) : nullptr;
             if (!c) return;
             GetName* lister = c->GetComponent<GetName>();
             // Added on first use and found again afterwards, so repeated presses don't pile up
             // components on the canvas.
             if (!lister) {
                 lister = &c->AddComponent<GetName>();
                 lister->isAll = true;
             }
             s->Show(lister->GetNameChild());
         }},
        {"BtnClose", "Close", colors::kGreen,
         [self] {
             if (DeveloperPanel* s = self.Get()) s->Toggle();
         }},
    };
    float y = -190;
    for (const Entry& e : entries) {
        TextButton(world(), &card.transform(), e.name, e.label, e.color, {0.5f, 1.0f}, {0, y}, kButton, e.run);
        // Each button sits 180 below the one before (150 plus a gap of 30): -190, -370, -550 and
        // -730.
        y -= kButton.y + 30;
    }
    // Room for three lines under the buttons: a listing of the screens runs long.
    engine::GameObject& result = Placed(world(), &card.transform(), "Result", {0.5f, 0.0f}, {0, 30}, {780, 190});
    AddText(result, lastResult_, 34, colors::kSoftInk, engine::TextAnchor::MiddleCenter);
    resultText_ = result.id();
    panel_ = root.id();
    return root;
}

void DeveloperPanel::ResetAndReload() {
    // The scene goes first (writing what it holds, as leaving does), then the reset, then the
    // game scene is made again from the stores as they are now.
    resetPending_ = true;
    world().LoadScene(kLoadingSceneIndex);
}

void DeveloperPanel::OnSceneLoaded(int buildIndex) {
    // Ordinary passes through the loading scene do nothing here; only one started by
    // ResetAndReload resets.
    if (!resetPending_ || buildIndex != kLoadingSceneIndex) return;
    resetPending_ = false;
    // The record the old scene left is written and on disk before its key goes, so no write
    // of it can come after the reset.
    auto& record = world().Get<ProgressRecord>();
    record.WriteNow();
    record.Flush();
    const auto removed =
        NewBehaviourScript1::DeleteData(world().Get<engine::SaveStore>(), world().Get<engine::PrefStore>());
    std::string names;
    for (const auto& k : removed) names += (names.empty() ? "" : ", ") + k;
    engine::Log().info("DeleteData: removed {}", names.empty() ? "nothing" : names);
    // Set directly, not through Show: the old card went with its scene, and Build puts this text
    // on the next one.
    lastResult_ = "reset: " + (names.empty() ? std::string("nothing to remove") : names);
}

}  // namespace game
