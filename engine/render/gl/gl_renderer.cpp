/*
 * Draws a frame in layers into the default framebuffer: bars, canvas background, spheres and
 * particles when there is a camera, and the UI last. Create must succeed first, as it builds all
 * three passes; SetSurface then gives the rectangles that Render and ReadPixels both use. Each
 * Render starts its statistics from zero and hands them to the passes to fill in.
 */
#include "engine/render/gl/gl_renderer.h"

#include <chrono>
#include <cstring>

#include <epoxy/gl.h>

#include "engine/render/gl/gl_ui_pass.h"

namespace engine {

namespace {
const char* GlString(GLenum name) {
    auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "unknown";
}
}  // namespace

GlRenderer::GlRenderer() = default;
// Defined here, where GlUiPass is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string* error) {
    int version = epoxy_gl_version();
    std::string found = std::string("OpenGL ") + GlString(GL_VERSION) + " (" + GlString(GL_RENDERER) + ")";
    // epoxy reports major * 10 + minor, so 3.2 gives 32 and is refused while 4.1 gives 41 and
    // passes.
    if (epoxy_is_desktop_gl() == 0 || version < 33) {
        if (error) *error = "needs OpenGL 3.3 core, found " + found;
        return nullptr;
    }
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    r->ui_ = std::make_unique<GlUiPass>();
    std::string why;
    if (!r->spheres_.Init(&why) || !r->particles_.Init(&why) || !r->ui_->Init(&why)) {
        if (error) *error = "cannot build the shaders on " + found + ": " + why;
        return nullptr;
    }
    glGetIntegerv(GL_SAMPLES, &r->samples_);
    r->description_ = found + (r->samples_ > 1 ? ", " + std::to_string(r->samples_) + "x MSAA" : ", no MSAA");
    return r;
}

void GlRenderer::SetSurface(int drawableWidth, int drawableHeight, int canvasX, int canvasY, int canvasWidth,
                            int canvasHeight) {
    drawableWidth_ = drawableWidth;
    drawableHeight_ = drawableHeight;
    canvasX_ = canvasX;
    canvasY_ = canvasY;
    canvasWidth_ = canvasWidth;
    canvasHeight_ = canvasHeight;
}

void GlRenderer::Render(const RenderFrame& frame) {
    auto start = std::chrono::steady_clock::now();
    stats_ = {};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glClear obeys the scissor box, so it must be off for the bars to be cleared across the whole
    // drawable.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawableWidth_, drawableHeight_);
    // The bars around the portrait canvas.
    glClearColor(0.04f, 0.04f, 0.05f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glViewport(canvasX_, canvasY_, canvasWidth_, canvasHeight_);
    // The viewport does not limit glClear; without the scissor the background colour would run
    // over the bars.
    glScissor(canvasX_, canvasY_, canvasWidth_, canvasHeight_);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(frame.background.r, frame.background.g, frame.background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (frame.hasCamera) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        // Spheres go first so that their depth is already in place when the sparkles are added.
        spheres_.Draw(frame, samples_ > 1, stats_);
        particles_.Draw(frame, stats_);
        glDisable(GL_DEPTH_TEST);
    }
    ui_->Draw(frame, canvasX_, canvasY_, canvasWidth_, canvasHeight_, stats_);
    glDisable(GL_SCISSOR_TEST);
    rendered_ = true;
    // Time spent issuing the GL calls; the GPU may still be drawing when it is taken.
    stats_.cpuMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

bool GlRenderer::ReadPixels(FrameImage& out) {
    if (!rendered_ || canvasWidth_ <= 0 || canvasHeight_ <= 0) return false;
    out.width = canvasWidth_;
    out.height = canvasHeight_;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    std::vector<uint8_t> rows(out.rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The back buffer holds the picture only until the buffers are swapped, so read after Render
    // and before the swap.
    glReadBuffer(GL_BACK);
    // Rows must be packed without padding to match the stride below: at width 3 a row is 12 bytes,
    // which an alignment of 8 would pad to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(canvasX_, canvasY_, canvasWidth_, canvasHeight_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom-up; pictures are stored top row first. The canvas is opaque.
    size_t stride = size_t(out.width) * 4;
    for (int y = 0; y < out.height; ++y) {
        std::memcpy(&out.rgba[size_t(y) * stride], &rows[size_t(out.height - 1 - y) * stride], stride);
    }
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return glGetError() == GL_NO_ERROR;
}

void GlRenderer::SetUploadBudget(int64_t bytesPerFrame) { ui_->SetUploadBudget(bytesPerFrame); }

bool GlRenderer::NeedsAnotherFrame() const { return ui_->UploadsPending(); }

}  // namespace engine
