#pragma once
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/ui/sprite.h"

namespace game {

// A paged strip: the pages sit side by side on `objectsParent`; a drag longer than
// `minDistanceToScroll` turns one page (never past the first or the last), a shorter one
// springs back; a row of indicators shows the current page. Positions are in canvas units
// of the interface (x to the right), and the pointer is read through the engine's input.
class ScrollViewScript : public engine::Component {
public:
    // --- scene
    std::vector<engine::ObjectId> objects;          // the pages, in order
    engine::ObjectId objectsParent;                 // the strip that moves
    engine::ObjectId positionIndicatorsParent;      // parent of the indicators
    float minDistanceToScroll = 120.0f;
    float distanceBetweenIndicators = 1.0f;
    float twoObjectsDistance = 800.0f;
    // Makes one indicator (an object with an image) under the given parent.
    std::function<engine::GameObject&(engine::Transform& parent)> indicatorPrefabRef;
    engine::Sprite blankSpriteRef;
    engine::Sprite SelectedSpriteRef;
    glm::vec4 blankColor{1.0f};
    glm::vec4 selectedColor{1.0f};

    // --- state
    std::vector<float> positions;
    std::vector<engine::ObjectId> indicators;
    glm::vec3 targetPosition{0.0f};
    glm::vec3 positionDiff{0.0f};
    int maxScreens = 0;
    int currentScreenNum = 1;
    bool moving = false;
    bool performLerp = false;
    float currentPosition = 0;
    float startingPosition = 0;

    // The x of the first indicator for `pages` pages `spacing` apart.
    static float FirstIndicatorX(int pages, float spacing);

protected:
    void Start() override;
    void Update() override;

private:
    void LayOutPages();
    void MakeIndicators();
    void RefreshIndicators();
    void SettlePage(float pointerX);
    float PointerX() const;
    glm::vec3 StripPosition() const;
    void SetStripPosition(const glm::vec3& p);
    bool PressIsOnStrip() const;
};

}  // namespace game
