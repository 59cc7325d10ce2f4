#pragma once
#include <string>

#include <epoxy/gl.h>

#include "engine/render/render_frame.h"
#include "engine/render/renderer.h"

namespace engine {

// Sparkles: soft round camera-facing quads, added onto the picture, one instanced draw.
class GlParticlePass {
public:
    GlParticlePass() = default;
    ~GlParticlePass();
    GlParticlePass(const GlParticlePass&) = delete;
    GlParticlePass& operator=(const GlParticlePass&) = delete;

    bool Init(std::string* error);
    void Draw(const RenderFrame& frame, RenderStats& stats);

private:
    GLuint program_ = 0;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    GLint uView_ = -1, uProjection_ = -1;
};

}  // namespace engine
