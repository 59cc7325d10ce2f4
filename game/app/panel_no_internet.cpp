/*
 * Polls reachability every Update and turns changes into OnShow and OnHide, with isShow as the
 * state between them. OnShow pauses the active session and remembers its earlier flag; OnHide puts
 * that flag back and restarts ad requests. The button tries to open the system settings and falls
 * back to a written hint.
 */
#include "game/app/panel_no_internet.h"

#include "engine/log/log.h"
#include "engine/net/network_reachability.h"
#include "engine/platform/system_opener.h"
#include "engine/ui/text.h"
#include "game/gameplay/game_play_controller.h"
#include "game/services/services.h"
#include "game/ui/button_feedback.h"

namespace game {

void PanelNoInternet::Update() {
    const engine::Reachability r = world().Get<engine::NetworkReachability>().reachability();
    if (isShow) {
        // Once the panel is up, only the network takes it down here; the remote switch is
        // consulted just for showing it.
        if (r != engine::Reachability::NotReachable) OnHide();
    } else if (r == engine::Reachability::NotReachable && Services::Of(world()).remote().offline_play_on_off()) {
        OnShow();
    }
}

void PanelNoInternet::OnShow() {
    GamePlayController* session = _gamePlayController.Get();
    // With no model open there is no session to hold.
    if (session && session->isActiveAndEnabled()) {
        held_ = session;
        // Read before the flag is overwritten. A second OnShow without an OnHide would record the
        // gate's own pause as the earlier state; the isShow check in Update prevents that.
        pauseBefore_ = session->isPause;
        session->isPause = true;
    } else {
        // Clearing the handle keeps OnHide from writing an old flag into a session this outage
        // never paused.
        held_ = {};
    }
    // Removes a hint left over from an earlier outage.
    SetHint("");
    if (engine::GameObject* c = world().Resolve(_content)) c->SetActive(true);
    isShow = true;
    engine::Log().info("offline: the game waits for the network");
}

void PanelNoInternet::OnHide() {
    // The pause it found (a won model, a popup) stays; only the gate's own hold is undone.
    if (GamePlayController* session = held_.Get(); session && session->isActiveAndEnabled())
        session->isPause = pauseBefore_;
    held_ = {};
    isShow = false;
    if (engine::GameObject* c = world().Resolve(_content)) c->SetActive(false);
    engine::Log().info("online again");
    Services::Of(world()).ads().TryInitAndRequestAd();
}

void PanelNoInternet::OnBtnOkClicked() {
    ButtonFeedback::Click(world());
    auto& opener = world().Get<engine::SystemOpener>();
    const engine::SystemOpener::Command started = opener.OpenNetworkSettings();
    // An empty command means nothing was started; the check also has to come before started[0] is
    // read.
    if (!started.empty()) {
        engine::Log().info("offline: opened the network settings with {}", started[0]);
        return;
    }
    engine::Log().warn("offline: no network settings program was found");
    SetHint("Open your system's network settings and connect; the game goes on by itself.");
}

// Does nothing when the hint object is missing or has no Text component.
void PanelNoInternet::SetHint(const std::string& text) {
    engine::GameObject* go = world().Resolve(txtHint);
    if (auto* t = go ? go->GetComponent<engine::Text>() : nullptr) t->SetText(text);
}

}  // namespace game
