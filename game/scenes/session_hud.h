#pragma once
#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace game {

class ButtonCooldown;
class ColorBucketController;
class InputController;
class ProcessController;

// The session's own controls, as interface elements on a canvas of their own: the input area
// over the model, the bucket bar (one bucket button per palette entry, in a strip that scrolls
// when they do not fit), the progress bar (its look is the HUD's), the auto-fill on and off
// buttons, the tutorial hints and the blocking panel. The HUD, when there is one, takes them
// into its own layout.
struct SessionHud {
    engine::Handle<engine::Canvas> canvas;
    engine::Handle<InputController> inputArea;
    engine::Handle<ColorBucketController> bucketBar;
    engine::Handle<ProcessController> progressBar;
    engine::Handle<ButtonCooldown> autoFillOn;
    engine::ObjectId autoFillOff;
    engine::ObjectId blockPanel;
    engine::ObjectId tutHandClick;
    engine::ObjectId tutHandRotate;
    engine::ObjectId tutButtonAutofill;
};

SessionHud BuildSessionHud(engine::World& world, int paletteSize);

}  // namespace game
