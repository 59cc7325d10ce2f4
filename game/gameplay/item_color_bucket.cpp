/*
 * Runs one colour bucket: its marble ids, its remaining count and its look. SetUp takes the ids
 * from a shared table and counts them, MinusQuantity counts down to the callback, and a press
 * makes the bucket the session's chosen one. RefreshFace redraws from the count and the session's
 * choice, so it has to follow a change to either.
 */
#include "game/gameplay/item_color_bucket.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/tween/tweens.h"
#include "game/data/data_asset.h"
#include "game/gameplay/game_play_controller.h"
#include "game/model/part_the_model.h"
#include "game/services/services.h"

namespace game {

namespace {
// Gives marbleValues something to return by reference when there is no table or no entry for the
// number.
const std::vector<int> kNoIds;
}

void ItemColorBucket::SetUp(int number, std::shared_ptr<const ColourIdTable> table, std::function<void()> action,
                            bool isClick) {
    Number = number;
    ShowUI(number);
    // Without isClick only the number and colour change; the table, callback and count stay as
    // they were.
    if (!isClick) return;
    ChangeColorBucket = std::move(action);
    table_ = std::move(table);
    cursor_ = 0;
    // Needs Number and table_ already set, since marbleValues looks one up in the other.
    Quantity = int(marbleValues().size());
    RefreshFace();
}

void ItemColorBucket::Awake() {
    if (auto* b = btnOnClick.Get()) {
        engine::Handle<ItemColorBucket> self(this);
        click_ = b->onClick.Connect([self] {
            if (auto* item = self.Get()) item->OnPressed();
        });
    }
}

void ItemColorBucket::ShowUI(int number) {
    if (DataAsset* asset = DataAsset::I()) iconColor = asset->PaletteColor(number);
    RefreshFace();
}

BucketFace::State ItemColorBucket::state() const {
    if (Quantity > 0) return BucketFace::State::Open;
    // At zero, ids in the list mean the colour is used up; an empty list means there was nothing
    // to colour.
    return marbleValues().empty() ? BucketFace::State::Waiting : BucketFace::State::Finished;
}

void ItemColorBucket::RefreshFace() {
    GamePlayController* session = GamePlayController::I();
    bool selected = session && session->itemColorBucketChoose.Get() == this;
    BucketFace::State s = state();
    face.Show(world(), s, Quantity, selected, iconColor);
    glm::vec4 tint = iconColor;
    if (s != BucketFace::State::Open) tint.a *= BucketFace::kEmptyAlpha;
    if (auto* img = imgIcon.Get()) img->SetColor(tint);
}

const std::vector<int>& ItemColorBucket::marbleValues() const {
    if (!table_) return kNoIds;
    const std::vector<int>* ids = table_->Find(Number);
    return ids ? *ids : kNoIds;
}

Marbles* ItemColorBucket::NextUnclaimed(PartTheModel& part) {
    const std::vector<int>& ids = marbleValues();
    while (cursor_ < ids.size()) {
        Marbles* m = part.MarbleAt(ids[cursor_]);
        // The cursor stays on the marble it returns, so repeated calls give the same one until it
        // is coloured. With ids 4, 7, 9 and 4 coloured, the cursor stops at index 1 and returns 7.
        if (m && !m->isFillColor && m->Number == Number) return m;
        ++cursor_;
    }
    return nullptr;
}

void ItemColorBucket::BtnOnClick() {
    if (Quantity == 0) {
        engine::Log().info("Csai naty ko click dc");
        return;
    }
    GamePlayController* session = GamePlayController::I();
    if (session) {
        ItemColorBucket* previous = session->itemColorBucketChoose.Get();
        if (previous) engine::DoScale(previous->transform(), glm::vec3(1.0f), kScaleSeconds);
        if (PartTheModel* part = session->CurrentPart()) part->ChangeColorFollowBucket(marbleValues());
        session->itemColorBucketChoose = this;
        // Comes after the new choice is stored, because RefreshFace compares against it to decide
        // whether the bucket is selected.
        if (previous && previous != this) previous->RefreshFace();
    }
    engine::DoScale(transform(), glm::vec3(kSelectedScale), kScaleSeconds);
    RefreshFace();
}

void ItemColorBucket::OnPressed() {
    Services::Of(world()).feedback().PlayClickSound();
    BtnOnClick();
}

void ItemColorBucket::MinusQuantity() {
    // Keeps the count from going below zero and the callback from running again for an empty
    // bucket.
    if (Quantity == 0) return;
    --Quantity;
    RefreshFace();
    if (Quantity == 0 && ChangeColorBucket) ChangeColorBucket();
}

void ItemColorBucket::RessetData() {
    Number = 0;
    Quantity = 0;
    table_.reset();
    cursor_ = 0;
    RefreshFace();
}

}  // namespace game
