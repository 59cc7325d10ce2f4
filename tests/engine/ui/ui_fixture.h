#pragma once
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

// A world with one 1080x1920 canvas on a screen of the same size (so canvas units are
// pixels unless a test resizes the screen), and helpers that touch it like a player.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        input().SetScreenSize(1080, 1920);
        world.Get<EventSystem>();
        GameObject& go = CreateUiObject(world, "Canvas");
        canvas = &go.AddComponent<Canvas>();
    }

    Input& input() { return world.Get<Input>(); }
    UiSystem& ui() { return world.Get<UiSystem>(); }
    EventSystem& events() { return world.Get<EventSystem>(); }
    Transform* root() { return &canvas->transform(); }

    // A UI object pinned at `anchor` (also its pivot) with its pivot at `pos` from there.
    GameObject& Box(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
        GameObject& go = CreateUiObject(world, name, parent ? parent : root());
        go.GetComponent<RectTransform>()->Place(anchor, pos, size);
        return go;
    }
    // The same with an Image that takes hits.
    Image& ImageBox(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
        return Box(name, parent, anchor, pos, size).AddComponent<Image>();
    }

    void Frame(double dt = 1.0 / 60.0) { world.Tick(dt); }
    glm::vec2 ToScreen(glm::vec2 canvasPoint) { return canvas->CanvasToScreen(canvasPoint); }
    void Down(glm::vec2 p, int id = 0) { input().Feed(PointerEvent{PointerEvent::Type::Down, id, ToScreen(p)}); }
    void Move(glm::vec2 p, int id = 0) { input().Feed(PointerEvent{PointerEvent::Type::Move, id, ToScreen(p)}); }
    void Up(glm::vec2 p, int id = 0) { input().Feed(PointerEvent{PointerEvent::Type::Up, id, ToScreen(p)}); }
    void Tap(glm::vec2 p, int id = 0) {
        Down(p, id);
        Frame();
        Up(p, id);
        Frame();
    }
    // Presses at `from`, moves to `to` in `steps` frames, and lets go.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 6, int id = 0, bool release = true) {
        Down(from, id);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            Move(from + (to - from) * (float(i) / float(steps)), id);
            Frame();
        }
        if (release) {
            Up(to, id);
            Frame();
        }
    }

    World world;
    Canvas* canvas = nullptr;
};

}  // namespace engine
