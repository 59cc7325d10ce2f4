#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/render_frame.h"

namespace engine {

// What one Render call did, for benchmarks and the debug overlay.
struct RenderStats {
    int drawCalls = 0;
    int sphereDrawCalls = 0;  // instanced draws of marbles: one for all of them
    int numberedSphereDraws = 0;  // of those, draws that write numbers on marbles
    int batches = 0;
    int spheresDrawn = 0;     // instances sent to the GPU
    int spheresEnclosed = 0;  // skipped: can never be seen
    int spheresCulled = 0;    // skipped: cannot be seen from where the eye is
    int particles = 0;
    int uiQuads = 0;
    int64_t bytesUploaded = 0;
    double cpuMs = 0;  // time spent in Render on the CPU (not waiting for the GPU)
};

// An RGBA8 picture, top row first.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Draws a RenderFrame. The GL renderer draws into the current window; the null renderer
// only counts, for headless runs and tests.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void Render(const RenderFrame& frame) = 0;
    virtual const RenderStats& stats() const = 0;
    // Reads back the frame just rendered (before it is presented). False when this renderer
    // keeps no pixels.
    virtual bool ReadPixels(FrameImage& out) { return false; }
    // Bytes of pictures sent per frame at most (0, the default: no limit), for a loop that
    // draws frame after frame: a large new picture goes up over several frames.
    virtual void SetUploadBudget(int64_t bytesPerFrame) {}
    // The last frame left work for the next one (a picture still going up).
    virtual bool NeedsAnotherFrame() const { return false; }
    virtual std::string Describe() const = 0;
};

}  // namespace engine
