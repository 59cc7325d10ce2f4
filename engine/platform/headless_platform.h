#pragma once
#include "engine/platform/platform.h"
#include "engine/render/null_renderer.h"

namespace engine {

// No window, no device: frames are counted, sounds recorded, input comes only from scripts
// and tests feeding Input directly.
class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(int canvasWidth = 1080, int canvasHeight = 1920)
        : width_(canvasWidth), height_(canvasHeight) {}

    int PollEvents(World& world, double waitSeconds) override { return 0; }
    int canvasWidth() const override { return width_; }
    int canvasHeight() const override { return height_; }
    Renderer& renderer() override { return renderer_; }
    void Present() override {}
    bool vsync() const override { return false; }
    double refreshRate() const override { return 0; }  // never paced: as fast as the CPU allows
    std::unique_ptr<AudioBackend> CreateAudioBackend() override;
    std::string Describe() const override { return "headless"; }

private:
    int width_;
    int height_;
    NullRenderer renderer_;
};

}  // namespace engine
