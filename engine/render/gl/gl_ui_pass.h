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
struct Bitmap;
}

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
    // Bytes of pictures sent per frame at most (0: no limit). A picture shown for the first
    // time goes up in bands of rows over as many frames as it takes, and is drawn once whole;
    // a picture already up changes at once (its rows written in place, or whole), so text and
    // art never show a mix of old and new.
    void SetUploadBudget(int64_t bytesPerFrame) { uploadBudget_ = bytesPerFrame; }
    // A first upload is still under way: another frame is needed to finish the picture.
    bool UploadsPending() const { return uploadsPending_; }
    void Draw(const RenderFrame& frame, int canvasX, int canvasY, int canvasWidth, int canvasHeight,
              RenderStats& stats);

private:
    struct Vertex {
        glm::vec2 pos;  // canvas pixels, bottom-left origin
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct Texture {
        GLuint name = 0;               // 0 until the first upload is complete
        const void* bitmap = nullptr;  // ids repeat across worlds; the bitmap tells them apart
        uint64_t version = 0;
        int width = 0, height = 0;
        int rowsSent = 0;  // of a first upload under way (name allocated, not yet drawn)
        bool complete = false;
    };

    // The texture to draw the id with, or 0 while its first upload is under way.
    GLuint Bind(const RenderFrame& frame, TextureId id, RenderStats& stats);
    // Sends rows [top, bottom) of the bitmap into the bound texture.
    void SendRows(const Bitmap& bmp, int top, int bottom, RenderStats& stats);
    // Continues a first upload within this frame's budget; true once it is whole.
    bool ContinueFirstUpload(Texture& t, const Bitmap& bmp, RenderStats& stats);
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
    int64_t uploadBudget_ = 0;
    int64_t budgetLeft_ = 0;
    bool uploadsPending_ = false;
};

}  // namespace engine
