#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/render_frame.h"
#include "engine/render/renderer.h"
#include "engine/ui/texture_id.h"

namespace engine {

// The UI draw list over the 3D picture: textured quads and glyphs in canvas units, in paint
// order, clipped by scissor rectangles. Quads go up in one buffer per frame; a draw call is
// issued only where the texture or the clip changes.
class GlUiPass {
public:
    GlUiPass() = default;
    ~GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    bool Init(std::string* error);
    void Draw(const RenderFrame& frame, int canvasX, int canvasY, int canvasWidth, int canvasHeight,
              RenderStats& stats);

private:
    struct Vertex {
        glm::vec2 pos;  // canvas pixels, bottom-left origin
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct Texture {
        GLuint name = 0;
        const void* bitmap = nullptr;  // ids repeat across worlds; the bitmap tells them apart
        uint64_t version = 0;
        int width = 0, height = 0;
    };

    GLuint Bind(const RenderFrame& frame, TextureId id, RenderStats& stats);
    void DropReleased(const RenderFrame& frame);

    GLuint program_ = 0;
    GLuint vao_ = 0;
    GLuint vertices_ = 0;
    GLuint indices_ = 0;
    size_t indexQuads_ = 0;
    GLint uViewport_ = -1;
    GLuint white_ = 0;
    std::unordered_map<TextureId, Texture> textures_;
    std::vector<Vertex> scratch_;
};

}  // namespace engine
