#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/subsystem.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas;
class FontLibrary;
class Graphic;

// Runs the UI each frame after LateUpdate: lays out what changed, then writes the draw
// list and the list of hit targets in paint order. Nothing here talks to a graphics API.
class UiSystem : public Subsystem {
public:
    explicit UiSystem(World& world) : Subsystem(world) {}

    void PostLateUpdate() override { Refresh(); }
    // Layout (only what changed) plus a fresh draw list and hit list.
    void Refresh();

    // Canvas units of the first canvas (1080x1920), origin bottom left, y up.
    const DrawList& drawList() const { return list_; }

    struct Hit {
        Graphic* graphic = nullptr;
        GameObject* object = nullptr;
        Canvas* canvas = nullptr;
        glm::vec2 canvasPoint{0.0f};  // in that canvas's units
    };
    // The topmost hit target under a point in screen pixels, as of the last Refresh. A target
    // hidden, destroyed or disabled since then is skipped.
    Hit RaycastScreen(glm::vec2 screen) const;
    // Every hit target under the point, topmost first.
    std::vector<Hit> RaycastAllScreen(glm::vec2 screen) const;
    // Screen pixels to the first canvas's units (the reference mapping when there is none).
    glm::vec2 ScreenToCanvas(glm::vec2 screen) const;
    // Screen pixels per canvas unit.
    float pixelsPerUnit() const { return list_.scale; }

    struct Stats {
        int elements = 0;       // visited this refresh
        int rectsComputed = 0;  // layouts redone this refresh
        int quads = 0;
        int hitTargets = 0;
    };
    const Stats& stats() const { return stats_; }
    uint64_t refreshCount() const { return refreshes_; }

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void OnObjectDestroyed(ObjectId id) override { ++destroyEpoch_; }
    // Grows whenever an object is destroyed, so cached child lists know to check themselves.
    uint64_t destroyEpoch() const { return destroyEpoch_; }

private:
    struct HitEntry {
        ComponentId graphic;
        GameObject* object;
        std::array<glm::vec2, 4> corners;  // canvas space of its canvas
        glm::vec2 clipMin, clipMax;
        bool clipped;
        int canvas;  // index into frameCanvases_
    };
    struct FrameCanvas {
        ComponentId id;
        float scale;
        glm::vec2 offset;
    };
    struct VisitState {
        float alpha = 1;
        bool blocks = true;
        bool interactable = true;
        int clip = -1;
        bool hasClip = false;
        glm::vec2 clipMin{0.0f}, clipMax{0.0f};
        int canvas = 0;
        float k = 1;  // canvas units to list units: p * k + b
        glm::vec2 b{0.0f};
    };

    void Visit(RectTransform& rt, const UiRect& parentRect, const glm::mat4& parentToCanvas, VisitState st, bool isRoot);
    void LayoutSelf(RectTransform& rt, const UiRect& parentRect);
    void Emit(RectTransform& rt, Graphic& g, const VisitState& st);
    bool Resolve(const HitEntry& e) const;

    std::vector<ComponentId> canvases_;
    std::vector<FrameCanvas> frameCanvases_;
    std::vector<HitEntry> hits_;
    DrawList list_;
    Stats stats_;
    uint64_t refreshes_ = 0;
    uint64_t destroyEpoch_ = 0;
    FontLibrary* fonts_ = nullptr;
};

}  // namespace engine
