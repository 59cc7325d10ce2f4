#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace game {

class ProcessController;

// Draws a progress bar's state: the fill of the full-colour bar and the percent text, copied
// from its ProcessController when they change.
class ProcessView : public engine::Component {
public:
    engine::Handle<ProcessController> process;
    engine::ObjectId imgProcessFullColor;
    engine::ObjectId txtProcess;

    // Copies at once (the view also follows by itself every frame).
    void Refresh();

protected:
    void LateUpdate() override { Refresh(); }

private:
    float shownFill_ = -1;
    std::string shownText_;
};

}  // namespace game
