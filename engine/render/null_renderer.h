#pragma once
#include "engine/render/renderer.h"

namespace engine {

// Renders nothing; counts what a real renderer would have drawn.
class NullRenderer : public Renderer {
public:
    void Render(const RenderFrame& frame) override;
    const RenderStats& stats() const override { return stats_; }
    std::string Describe() const override { return "null renderer (no window)"; }
    int64_t framesRendered() const { return frames_; }

private:
    RenderStats stats_;
    int64_t frames_ = 0;
};

}  // namespace engine
