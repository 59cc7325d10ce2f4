#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/layout_group.h"

namespace game {

// Marks a list entry that takes a whole row (the native-ad slot); with no height it takes none.
class WideListEntry : public engine::Component {
public:
    float height = 300.0f;
};

// Lays the model list out as a reader expects it: tiles and placeholders two to a row, in
// order, and a wide entry on a row of its own wherever it stands in the order.
class ListFlowLayout : public engine::LayoutGroup {
public:
    int columns = 2;
    glm::vec2 cellSize{480.0f, 600.0f};
    glm::vec2 spacing{32.0f, 40.0f};

protected:
    void DoArrange(engine::RectTransform& self, const std::vector<engine::RectTransform*>& kids) override;
    glm::vec2 DoPreferred(engine::RectTransform& self, const std::vector<engine::RectTransform*>& kids) override;
    uint64_t SettingsHash() const override;

private:
    // Walks the entries; `place` gets each entry's top-left position and size.
    template <typename Place>
    float Walk(float width, const std::vector<engine::RectTransform*>& kids, Place&& place) const;
};

}  // namespace game
