#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/sprite.h"
#include "game/data/data_part_choose.h"

namespace game {

class ItemColorBucket;

// The bucket bar: one bucket per colour number (bucket n is element n). When a part becomes
// current its colours get counts, move to the front and the lowest is selected; when the
// selected count runs out the next colour of the part is selected by itself.
class ColorBucketController : public engine::Component {
public:
    // Below this many visible buckets the bar is one screen wide; from it on it grows.
    static constexpr int kBucketsOnOneScreen = 8;
    static constexpr float kScreenWidth = 1080.0f;

    std::vector<engine::Handle<ItemColorBucket>> ColorBucket;
    // The row of buckets and its fitter (optional: a bar without widgets keeps the choice in
    // preferredWidth only).
    engine::Handle<engine::HorizontalLayoutGroup> horizontalLayoutGroup;
    engine::Handle<engine::ContentSizeFitter> contentSizeFitter;
    // Whether the bar takes its preferred width (many buckets) or the screen's.
    bool preferredWidth = false;
    // The colour numbers' shapes, by ColourNumbers::ShapeOf (optional).
    std::vector<engine::Sprite> shapeSprites;

    void HileAllBucket();
    void ResetBucket();
    // Shows one part's colours without counts.
    void SetUpShowBucket(const std::shared_ptr<ColourIdTable>& marbleValues, const std::vector<int>& listKey);
    // The current part's colours with counts, in front, the lowest selected.
    void ShowColorBucket(const std::shared_ptr<ColourIdTable>& marbleValues, const std::vector<int>& listKey);
    // Selects the lowest colour number with a count left; nothing changes when none has.
    void ChangeColorBucket();

    ItemColorBucket* Bucket(int number) const;
    int ActiveCount() const;

private:
    // Null, with the lines the bar logs for a colour it has no bucket for.
    ItemColorBucket* BucketFor(int number, const ColourIdTable& table, const std::vector<int>& listKey, size_t pos);
    void LayoutBar();
    // Numbers the colours shown, for the buckets' marks and the marbles.
    void NumberBuckets();
};

}  // namespace game
