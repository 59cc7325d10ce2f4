#pragma once
#include <memory>
#include <string>

#include "engine/render/gl/gl_particle_pass.h"
#include "engine/render/gl/gl_sphere_pass.h"
#include "engine/render/renderer.h"

namespace engine {

class GlUiPass;

// The OpenGL 3.3 core renderer: marbles, sparkles, then the UI, into the letterboxed canvas
// of the current default framebuffer.
class GlRenderer : public Renderer {
public:
    // Needs a current GL context. Returns null with a reason when it is older than 3.3 core
    // or the shaders do not build.
    static std::unique_ptr<GlRenderer> Create(std::string* error);
    ~GlRenderer() override;

    // The drawable's size and where the canvas sits in it, in pixels from the bottom left.
    void SetSurface(int drawableWidth, int drawableHeight, int canvasX, int canvasY, int canvasWidth,
                    int canvasHeight);

    void Render(const RenderFrame& frame) override;
    const RenderStats& stats() const override { return stats_; }
    bool ReadPixels(FrameImage& out) override;
    void SetUploadBudget(int64_t bytesPerFrame) override;
    bool NeedsAnotherFrame() const override;
    std::string Describe() const override { return description_; }
    int samples() const { return samples_; }
    void SetSphereFeed(GlSpherePass::Feed feed) { spheres_.SetFeed(feed); }
    GlSpherePass& spherePass() { return spheres_; }

private:
    GlRenderer();

    GlSpherePass spheres_;
    GlParticlePass particles_;
    std::unique_ptr<GlUiPass> ui_;
    RenderStats stats_;
    std::string description_;
    int samples_ = 0;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    int canvasX_ = 0, canvasY_ = 0, canvasWidth_ = 0, canvasHeight_ = 0;
    bool rendered_ = false;
};

}  // namespace engine
