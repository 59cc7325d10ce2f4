#pragma once
#include <functional>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "game/data/catalogue.h"

namespace game {

class ProcessController;

// One tile of the model list: the uncoloured picture with the coloured one filled over it by
// the finished share of the model, a progress bar with its percent text, a done mark, and
// the tap target that opens the model.
class PrefabItemModel : public engine::Component {
public:
    engine::Handle<game::ProcessController> ProcessController;
    engine::ObjectId Button;
    engine::ObjectId ImgIcon;         // the coloured picture, filled by progress
    engine::ObjectId ImgIconDefault;  // the uncoloured picture behind it
    engine::ObjectId ImgLock;         // shown while the model waits to be unlocked
    engine::ObjectId txtPrice;        // the price on the lock
    engine::ObjectId ImgDone;         // the done mark of a finished model
    engine::ObjectId txtName;         // the model's name under the pictures
    float progressPercentageOfAPart = 0;

    // Pictures by sprite path; a picture that cannot be loaded shows a neutral placeholder.
    void SetPictures(const AssetModel& pictures);
    const AssetModel& pictures() const { return pictures_; }

    // The coloured picture's fill, kept within 0..1.
    void SetIconFill(float fill);
    float iconFill() const { return iconFill_; }
    void ShowIconDefault(bool show);
    bool iconDefaultShown() const;
    void ShowDone(bool done);
    bool doneShown() const;
    // The lock, with the price it opens for.
    void ShowLock(bool locked, int price = 0);
    bool lockShown() const;

    // Both pictures shown, the coloured one empty, the bar reset.
    void ResetUI();

    // What a tap runs (set by the list); the button calls OnClick.
    void SetOnClick(std::function<void()> action) { onClick_ = std::move(action); }
    void OnClick();

private:
    void SetActive(engine::ObjectId id, bool active);
    bool IsActive(engine::ObjectId id) const;

    AssetModel pictures_;
    float iconFill_ = 0;
    std::function<void()> onClick_;
};

}  // namespace game
