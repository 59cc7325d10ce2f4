/*
 * Shows the colours of a model or part as buckets, sizes the bar to hold them and picks the colour
 * to paint with. SetUpShowBucket switches on the listed buckets, then sizes the row and numbers
 * the visible colours through ColourNumbers. ShowColorBucket gives the part's buckets their
 * counts, and a callback that leads back to ChangeColorBucket, which moves the choice on. Buckets
 * are held by handle, so each loop skips those that no longer resolve.
 */
#include "game/gameplay/color_bucket_controller.h"

#include "engine/log/log.h"
#include "engine/ui/scroll_rect.h"
#include "game/gameplay/colour_numbers.h"
#include "game/gameplay/item_color_bucket.h"

namespace game {

// The colour number is the index into the list. Null covers a negative number, one past the end
// and a bucket that is gone; the sign is tested before the cast, which would turn -1 into a huge
// index.
ItemColorBucket* ColorBucketController::Bucket(int number) const {
    if (number < 0 || size_t(number) >= ColorBucket.size()) return nullptr;
    return ColorBucket[size_t(number)].Get();
}

ItemColorBucket* ColorBucketController::BucketFor(int number, const ColourIdTable& table,
                                                  const std::vector<int>& listKey, size_t pos) {
    if (ItemColorBucket* b = Bucket(number)) return b;
    // A colour the bar has no bucket for is left out rather than stopping the whole bar.
    engine::Log().error("list key:{}", listKey.size());
    engine::Log().error("marbleValues :{}", table.size());
    engine::Log().error("doi tuong này là:{}", pos);
    engine::Log().warn("no bucket for colour number {}", number);
    return nullptr;
}

void ColorBucketController::HileAllBucket() {
    for (auto& h : ColorBucket)
        if (auto* b = h.Get()) b->gameObject().SetActive(false);
}

void ColorBucketController::ResetBucket() {
    for (auto& h : ColorBucket)
        if (auto* b = h.Get()) b->RessetData();
}

void ColorBucketController::SetUpShowBucket(const std::shared_ptr<ColourIdTable>& marbleValues,
                                            const std::vector<int>& listKey) {
    if (!marbleValues) return;
    // The row's layout is off while buckets appear and the bar is sized, and comes back on once
    // everything is in place.
    if (auto* g = horizontalLayoutGroup.Get()) g->SetEnabled(false);
    for (size_t i = 0; i < listKey.size(); ++i) {
        ItemColorBucket* b = BucketFor(listKey[i], *marbleValues, listKey, i);
        if (!b) continue;
        b->gameObject().SetActive(true);
        // The colours are shown without counts here, so the callback has nothing to do.
        b->SetUp(listKey[i], marbleValues, [] {}, false);
    }
    // Both calls look at which buckets are active, so they must follow the loop that switches them
    // on.
    LayoutBar();
    NumberBuckets();
    if (auto* g = horizontalLayoutGroup.Get()) g->SetEnabled(true);
}

// Needs two passes, because a colour's number depends on the whole set shown: visible colours 7, 2
// and 5 get the numbers 3, 1 and 2.
void ColorBucketController::NumberBuckets() {
    std::vector<int> shown;
    for (auto& h : ColorBucket)
        if (auto* b = h.Get(); b && b->gameObject().activeSelf()) shown.push_back(b->Number);
    auto& numbers = world().Get<ColourNumbers>();
    numbers.ShowModel(shown);
    for (auto& h : ColorBucket) {
        ItemColorBucket* b = h.Get();
        if (!b || !b->gameObject().activeSelf()) continue;
        int number = numbers.NumberOf(b->Number);
        int shape = ColourNumbers::ShapeOf(number);
        // A shape without a sprite in the list gets an empty sprite, so a bar with no shape art
        // still shows its numbers.
        b->face.ShowNumber(world(), number,
                           shape >= 0 && size_t(shape) < shapeSprites.size() ? shapeSprites[size_t(shape)] : engine::Sprite{});
        b->RefreshFace();
    }
}

void ColorBucketController::ShowColorBucket(const std::shared_ptr<ColourIdTable>& marbleValues,
                                            const std::vector<int>& listKey) {
    if (!marbleValues) return;
    // The callback holds a handle rather than this, so a bucket that calls it after the bar is
    // gone does nothing.
    engine::Handle<ColorBucketController> self(this);
    for (size_t i = 0; i < listKey.size(); ++i) {
        // Once per colour per part change: kept out of the console, still in the log.
        engine::Log().debug("Chay vao ham ShowColorBucket in set part Choose:{}", listKey[i]);
        ItemColorBucket* b = BucketFor(listKey[i], *marbleValues, listKey, i);
        if (!b) continue;
        b->gameObject().SetActive(true);
        // Each bucket goes in front of those placed before it: for the list 2, 5 the bar starts
        // with 5, then 2.
        b->transform().SetSiblingIndex(0);
        b->SetUp(
            listKey[i], marbleValues,
            [self] {
                if (auto* bar = self.Get()) bar->ChangeColorBucket();
            },
            true);
    }
    // The part's colours were moved to the front: show the front of the bar.
    if (auto* fitter = contentSizeFitter.Get()) {
        auto& rt = engine::RectTransform::Of(fitter->gameObject());
        // Only x returns to the start. Scrolling is stopped too, or leftover movement would carry
        // the bar away from its front.
        rt.SetAnchoredPosition({0.0f, rt.anchoredPosition().y});
        if (auto* scroll = GetComponent<engine::ScrollRect>()) scroll->StopMovement();
    }
    ChangeColorBucket();
}

// The list is in colour order, so the first bucket with a count left is the lowest; it is chosen
// through the same click handler as a press.
void ColorBucketController::ChangeColorBucket() {
    for (auto& h : ColorBucket) {
        ItemColorBucket* b = h.Get();
        if (b && b->Quantity > 0) {
            b->BtnOnClick();
            return;
        }
    }
}

int ColorBucketController::ActiveCount() const {
    int n = 0;
    for (auto& h : ColorBucket)
        if (auto* b = h.Get(); b && b->gameObject().activeSelf()) ++n;
    return n;
}

void ColorBucketController::LayoutBar() {
    preferredWidth = ActiveCount() >= kBucketsOnOneScreen;
    auto* fitter = contentSizeFitter.Get();
    if (!fitter) return;
    auto& rt = engine::RectTransform::Of(fitter->gameObject());
    if (preferredWidth) {
        fitter->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    } else {
        // The fitter must let go of the width first, or it would override the fixed width set on
        // the next line.
        fitter->horizontalFit = engine::ContentSizeFitter::FitMode::Unconstrained;
        rt.SetSizeDelta({kScreenWidth, rt.sizeDelta().y});
    }
    rt.SetLayoutDirty();
}

}  // namespace game
