#pragma once
#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/routine/routine.h"

namespace engine {
class SaveStore;
}

namespace game {

// The welcome screen in the game scene: a loading bar, then a play button that hides it and
// shows the catalogue. Its creation stores the first-run flags, so the first win asks for a
// rating and the tutorial hints run until the tutorial is done.
class PopupWellCome : public engine::Component {
public:
    static constexpr double kLoadSeconds = 1.0;
    static constexpr double kLoadSecondsWithAd = 6.0;

    // --- scene
    engine::ObjectId _imgFillLoading;
    // Shown once the bar is full.
    engine::ObjectId btnPlay;
    // What the play button brings up (the catalogue screen), hidden while this screen shows.
    engine::ObjectId screenAfter;
    // Shown only while this screen is (the turning marble ball behind it).
    engine::ObjectId backdrop;

    // KeyRating and KeyTut stored as false where absent; a stored value is never changed.
    static void CreateFirstRunKeys(engine::SaveStore& store);
    // A launch that has not made the first-run flags yet: the welcome screen is due.
    static bool IsFirstLaunch(const engine::SaveStore& store);

    void OnClickButtonPlay();
    bool loading() const { return loading_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    static engine::Routine Load(engine::Handle<PopupWellCome> self);
    void SetShown(engine::ObjectId id, bool shown);
    bool loading_ = false;
};

}  // namespace game
