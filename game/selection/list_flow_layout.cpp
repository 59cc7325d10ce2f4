/*
 * Places list entries in centred rows of fixed-size cells, with wide entries breaking the grid
 * onto a row of their own. Walk holds all the position arithmetic; DoArrange runs it with a
 * callback that moves the children, and DoPreferred runs it with an empty one to learn the height,
 * so measuring and placing cannot disagree.
 */
#include "game/selection/list_flow_layout.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"

namespace game {

template <typename Place>
float ListFlowLayout::Walk(float width, const std::vector<engine::RectTransform*>& kids, Place&& place) const {
    const float inner = std::max(0.0f, width - padding.left - padding.right);
    const int cols = std::max(1, columns);
    // With no padding, a width of 1080 and the default settings, a row is 2 * 480 + 32 = 992 wide
    // and starts at (1080 - 992) / 2 = 44. A row wider than the room starts at the left padding
    // instead.
    const float rowWidth = float(cols) * cellSize.x + float(cols - 1) * spacing.x;
    const float left = padding.left + std::max(0.0f, (inner - rowWidth) * 0.5f);
    float y = padding.top;
    int col = 0;
    bool anyRow = false;
    auto closeRow = [&] {
        if (col > 0) {
            y += cellSize.y + spacing.y;
            col = 0;
        }
    };
    for (engine::RectTransform* kid : kids) {
        if (auto* wide = kid->gameObject().GetComponent<WideListEntry>()) {
            // The open row is left open here, so the next tile still fills the free cell beside
            // the last one.
            if (wide->height <= 0) {  // an entry with nothing to show takes no room
                place(*kid, glm::vec2(left, y), glm::vec2(rowWidth, 0.0f));
                continue;
            }
            closeRow();
            place(*kid, glm::vec2(left, y), glm::vec2(rowWidth, wide->height));
            y += wide->height + spacing.y;
            anyRow = true;
            continue;
        }
        place(*kid, glm::vec2(left + float(col) * (cellSize.x + spacing.x), y), cellSize);
        anyRow = true;
        if (++col == cols) closeRow();
    }
    closeRow();
    // Each closed row added a gap below it, and the last one has no successor. Tile, tile, a 300
    // high wide entry, tile gives 600 + 40 + 300 + 40 + 600 = 1580.
    if (anyRow) y -= spacing.y;
    return y + padding.bottom;
}

void ListFlowLayout::DoArrange(engine::RectTransform& self, const std::vector<engine::RectTransform*>& kids) {
    Walk(self.rect().size.x, kids, [](engine::RectTransform& kid, glm::vec2 pos, glm::vec2 size) {
        SetChildAlongAxis(kid, 0, pos.x, size.x);
        SetChildAlongAxis(kid, 1, pos.y, size.y);
    });
}

glm::vec2 ListFlowLayout::DoPreferred(engine::RectTransform& self, const std::vector<engine::RectTransform*>& kids) {
    const float height = Walk(self.rect().size.x, kids, [](engine::RectTransform&, glm::vec2, glm::vec2) {});
    const int cols = std::max(1, columns);
    const float width = padding.left + padding.right + float(cols) * cellSize.x + float(cols - 1) * spacing.x;
    return {width, height};
}

uint64_t ListFlowLayout::SettingsHash() const {
    uint64_t h = LayoutGroup::SettingsHash();
    // Every setting Walk reads beyond the base class's must be mixed in here, or a change to it
    // would leave the hash unchanged.
    h = Mix(h, uint64_t(columns));
    for (float f : {cellSize.x, cellSize.y, spacing.x, spacing.y}) h = MixF(h, f);
    return h;
}

}  // namespace game
