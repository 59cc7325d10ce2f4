#pragma once
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/texture_id.h"

namespace engine {

// What the UI hands the renderer each frame. Nothing in the UI calls a graphics API; a
// renderer walks `quads` in order (back to front, painter's order) and draws each one.
//
// Coordinates: canvas units (the reference canvas is 1080x1920), origin at the bottom left,
// y up. `CanvasToScreen` maps them to window pixels (also bottom-left origin, y up): the
// canvas is scaled uniformly to fit the window and centred, with bars on the other axis.
//
// Textures: `texture` names an ImageStore entry (0 = plain white). Its pixels are RGBA8,
// rows stored top row first, straight (not premultiplied) alpha. UV (0,0) is the top-left
// of the image and (1,1) the bottom-right, so an upright picture has v = 1 at the bottom
// corners of its quad. Upload rows in order with v = row / height.
//
// Colour: straight (not premultiplied) RGBA, multiplied with the texel. Blend with
// src*alpha + dst*(1-alpha).
//
// Clipping: `clip` indexes `clips` (-1 = none). A clip rect is already the intersection of
// every enclosing scroll view, so one scissor rectangle per quad is enough.
struct ClipRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};

// A convex quad. Corners go counter-clockwise from the bottom left: the rectangle case is
// (min.x,min.y), (max.x,min.y), (max.x,max.y), (min.x,max.y). Draw it as the triangles
// (0,1,2) and (0,2,3). Two equal corners make a triangle (radial fills use that).
struct DrawQuad {
    std::array<glm::vec2, 4> pos{};
    std::array<glm::vec2, 4> uv{};
    glm::vec4 color{1.0f};
    TextureId texture = kWhiteTexture;
    int clip = -1;

    // An axis-aligned rectangle showing the texture region uvMin (top-left) .. uvMax
    // (bottom-right) upright.
    static DrawQuad Rect(glm::vec2 min, glm::vec2 max, glm::vec4 color, TextureId texture = kWhiteTexture,
                         glm::vec2 uvMin = {0, 0}, glm::vec2 uvMax = {1, 1}, int clip = -1) {
        DrawQuad q;
        q.pos = {glm::vec2{min.x, min.y}, glm::vec2{max.x, min.y}, glm::vec2{max.x, max.y}, glm::vec2{min.x, max.y}};
        q.uv = {glm::vec2{uvMin.x, uvMax.y}, glm::vec2{uvMax.x, uvMax.y}, glm::vec2{uvMax.x, uvMin.y},
                glm::vec2{uvMin.x, uvMin.y}};
        q.color = color;
        q.texture = texture;
        q.clip = clip;
        return q;
    }
    glm::vec2 min() const { return glm::min(glm::min(pos[0], pos[1]), glm::min(pos[2], pos[3])); }
    glm::vec2 max() const { return glm::max(glm::max(pos[0], pos[1]), glm::max(pos[2], pos[3])); }
};

struct DrawList {
    glm::vec2 canvasSize{1080.0f, 1920.0f};
    glm::vec2 screenSize{1080.0f, 1920.0f};  // window pixels
    float scale = 1.0f;                      // window pixels per canvas unit
    glm::vec2 offset{0.0f};                  // window pixel of the canvas origin
    std::vector<DrawQuad> quads;             // paint order
    std::vector<ClipRect> clips;

    glm::vec2 CanvasToScreen(glm::vec2 p) const { return offset + p * scale; }
    glm::vec2 ScreenToCanvas(glm::vec2 p) const { return (p - offset) / scale; }
    void Clear() {
        quads.clear();
        clips.clear();
    }
};

}  // namespace engine
