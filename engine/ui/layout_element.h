#pragma once
#include "engine/ui/ui_part.h"

namespace engine {

// Overrides what layout groups read from an element. Negative values mean "not set".
class LayoutElement : public UiPart {
public:
    LayoutElement() : UiPart(RectTransform::Part::Element) {}
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

}  // namespace engine
