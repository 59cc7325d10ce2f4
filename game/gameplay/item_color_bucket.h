#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/data/data_part_choose.h"
#include "game/gameplay/bucket_face.h"

namespace game {

class Marbles;
class PartTheModel;

// One bucket button of the bar: a colour number, how many marbles of the current part of
// that colour are still to be thrown at, and the ids of those marbles.
class ItemColorBucket : public engine::Component {
public:
    static constexpr float kSelectedScale = 1.4f;
    static constexpr float kScaleSeconds = 0.8f;
    // Canvas units: the bucket's side, how far its selection ring reaches beyond it, and the
    // gap that keeps a grown, ringed bucket clear of its neighbours by kAir. Seven buckets and
    // the bar's ends fit the 1080-unit screen.
    static constexpr float kSize = 110.0f;
    static constexpr float kRingMargin = 6.0f;
    static constexpr float kAir = 6.0f;
    static constexpr float kGap = kSize * (kSelectedScale - 1.0f) * 0.5f + kRingMargin * kSelectedScale + kAir;

    int Number = 0;
    int Quantity = 0;
    // Tint of the icon: the palette colour of Number.
    glm::vec4 iconColor{1.0f};
    // The icon that shows the tint, and the bucket's button (both optional).
    engine::Handle<engine::Image> imgIcon;
    engine::Handle<engine::Button> btnOnClick;
    // Runs when Quantity reaches 0: the bar's ChangeColorBucket.
    std::function<void()> ChangeColorBucket;
    // The badge, ring and tick (set by whoever builds the bucket).
    BucketFace face;

    // Shows colour `number`; with isClick also takes the part's ids of that colour (the
    // part's own table) and counts them.
    void SetUp(int number, std::shared_ptr<const ColourIdTable> table, std::function<void()> action, bool isClick);
    void ShowUI(int number);
    // Selects this bucket: highlights the current part's uncoloured marbles of its colour.
    void BtnOnClick();
    // The button was pressed: the click sound, then BtnOnClick.
    void OnPressed();
    void MinusQuantity();
    void RessetData();

    // The ids of the current part's marbles of this colour that were uncoloured at set-up.
    const std::vector<int>& marbleValues() const;
    // The first of them not yet claimed, in the part's marble order; null when none is left.
    Marbles* NextUnclaimed(PartTheModel& part);
    BucketFace::State state() const;
    // Brings the badge, ring, tick and faded face up to the count and the selection.
    void RefreshFace();

protected:
    void Awake() override;

private:
    engine::Signal<>::Connection click_;
    std::shared_ptr<const ColourIdTable> table_;
    // Marbles before this position of the list are claimed: claims are never undone while
    // the part stays set up, so the search never needs to look back.
    size_t cursor_ = 0;
};

}  // namespace game
