#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace engine {
class Scrollbar;
}

namespace game {

// A row that snaps to the nearest entry and enlarges it. The entries are the direct children
// of this component's object, in child order; the row's scroll view drives `scrollbar`
// (value 0..1). While the pointer is held the scrollbar follows the finger; once it is let
// go, the scrollbar settles on the entry whose window holds the last held position.
// With one entry that entry is the selected one; with none there is nothing to do.
class swipe : public engine::Component {
public:
    // Entry scales: the selected one and the others.
    static constexpr float kSelectedScale = 1.0f;
    static constexpr float kOtherScale = 0.8f;
    // Share of the way taken each frame when settling and scaling.
    static constexpr float kStep = 0.1f;
    // Seconds after a click during which the clicked entry is steered to.
    static constexpr float kClickWindow = 1.0f;

    // --- scene
    engine::Handle<engine::Scrollbar> scrollbar;

    // --- state
    float scroll_pos = 0;
    std::vector<float> pos;
    bool runIt = false;
    float time = 0;
    engine::ObjectId takeTheBtn;
    int btnNumber = 0;
    float space = 173;

    // Bound to each entry's button (the entry itself or an object inside it): selects it.
    void WhichBtnClicked(engine::GameObject& btn);
    // Moves this row's own x to space + space * i, over 0.25 + 0.25 * i seconds.
    void ChooseItem(int i);

    // The entry the row is settling on, or -1 (no entries, or a position between windows).
    int selected() const { return selected_; }

protected:
    void Update() override;

private:
    int EntryIndexOf(engine::GameObject& btn) const;
    void ScaleEntries(int selected);

    int selected_ = -1;
    int loggedSelected_ = -2;
};

}  // namespace game
