/*
 * Draws the frame's UI quads with one shader, and keeps a GL texture for each picture they use.
 * Init must succeed before Draw, which frees the textures of released pictures, uploads all
 * vertices at once and then walks the quads in runs that share texture and clip. For each run Bind
 * finds the texture and sends pixels where needed; a result of 0 means the run is skipped this
 * frame. First uploads share one byte budget, refilled at the start of each Draw, and a picture
 * that is not ready sets the flag behind UploadsPending.
 */
#include "engine/render/gl/gl_ui_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/render/gl/gl_program.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/image_store.h"

namespace engine {

namespace {

// Turns canvas pixels into clip space: on a canvas 800 wide, x = 200 gives 200 / 800 * 2 - 1 =
// -0.5. The GL viewport must already cover the canvas, since Draw does not set it.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Leaves the new texture bound, so callers can give it storage straight away. The linear minifying
// filter matters: GL's default expects mipmaps, and without them the texture would be incomplete.
GLuint MakeTexture() {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace

// Needs the GL context to be current. The buffers go unchecked because glDeleteBuffers ignores
// zeros.
GlUiPass::~GlUiPass() {
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.name);
    if (white_) glDeleteTextures(1, &white_);
    if (program_) glDeleteProgram(program_);
    GLuint buffers[] = {vertices_, indices_};
    glDeleteBuffers(2, buffers);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GlUiPass::Init(std::string* error) {
    program_ = BuildProgram("ui", kVertex, kFragment, error);
    if (!program_) return false;
    uViewport_ = glGetUniformLocation(program_, "uViewport");
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
    glUseProgram(0);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, color)));
    // The vertex array remembers this binding, so Draw gets the index buffer back just by binding
    // vao_. It must therefore be bound while vao_ is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBindVertexArray(0);

    // One opaque white pixel: multiplied by it, a quad's own colour comes out unchanged.
    white_ = MakeTexture();
    const uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

// A returned name is not always bound: the white texture comes back without a bind, so Draw binds
// the result itself.
GLuint GlUiPass::Bind(const RenderFrame& frame, TextureId id, RenderStats& stats) {
    const Bitmap* bmp = frame.images && id != kWhiteTexture ? frame.images->Get(id) : nullptr;
    if (bmp && bmp->arriving) {
        // Its pixels are still being decoded: nothing for now, as for a picture still going up.
        uploadsPending_ = true;
        return 0;
    }
    // Also catches a pixel buffer whose size does not match width * height * 4, which would make
    // the upload read past its end. The product is taken in size_t so that it cannot overflow int.
    if (!bmp || bmp->width <= 0 || bmp->height <= 0 ||
        bmp->rgba.size() != size_t(bmp->width) * size_t(bmp->height) * 4) {
        return white_;
    }
    Texture& t = textures_[id];
    const bool known = t.name && t.bitmap == bmp;
    const bool sameSize = t.width == bmp->width && t.height == bmp->height;
    if (known && t.complete) {
        glBindTexture(GL_TEXTURE_2D, t.name);
        if (t.version == bmp->version && sameSize) return t.name;
        // Already on screen: it changes at once, by the rows written in place when it can.
        const std::optional<RowSpan> rows = sameSize ? bmp->RowsChangedSince(t.version) : std::nullopt;
        // Without a usable row range the storage is made anew and every row is sent in this same
        // call. Changes to a complete picture do not draw on the budget.
        if (!rows)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bmp->width, bmp->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        const RowSpan send = rows ? *rows : RowSpan{0, bmp->height};
        SendRows(*bmp, std::max(0, send.top), std::min(bmp->height, send.bottom), stats);
        t.version = bmp->version;
        t.width = bmp->width;
        t.height = bmp->height;
        return t.name;
    }
    // A picture that changes halfway through its first upload lands here too and starts again from
    // row 0, so its bands never come from two versions.
    if (!known || !sameSize || t.version != bmp->version) {
        // A new picture (or a new size): storage first, rows over the next frames.
        if (!t.name) t.name = MakeTexture();
        glBindTexture(GL_TEXTURE_2D, t.name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bmp->width, bmp->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        t.bitmap = bmp;
        t.width = bmp->width;
        t.height = bmp->height;
        t.version = bmp->version;
        t.rowsSent = 0;
        t.complete = false;
    }
    glBindTexture(GL_TEXTURE_2D, t.name);
    if (!ContinueFirstUpload(t, *bmp, stats)) {
        uploadsPending_ = true;
        return 0;
    }
    return t.name;
}

bool GlUiPass::ContinueFirstUpload(Texture& t, const Bitmap& bmp, RenderStats& stats) {
    const int64_t rowBytes = int64_t(bmp.width) * 4;
    int rows = bmp.height - t.rowsSent;
    // Only whole rows are sent: with 100000 bytes left and a picture 256 wide, 100000 / 1024 gives
    // 97 rows. With no limit set, budgetLeft_ just runs below zero and is not consulted.
    if (uploadBudget_ > 0) rows = int(std::min<int64_t>(rows, std::max<int64_t>(0, budgetLeft_) / rowBytes));
    if (rows > 0) {
        SendRows(bmp, t.rowsSent, t.rowsSent + rows, stats);
        t.rowsSent += rows;
        budgetLeft_ -= rows * rowBytes;
    }
    t.complete = t.rowsSent >= bmp.height;
    return t.complete;
}

void GlUiPass::SendRows(const Bitmap& bmp, int top, int bottom, RenderStats& stats) {
    if (bottom <= top) return;
    // Rows are stored top first and v = 0 is the top: rows go up as they are.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const size_t rowBytes = size_t(bmp.width) * 4;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, bmp.width, bottom - top, GL_RGBA, GL_UNSIGNED_BYTE,
                    bmp.rgba.data() + size_t(top) * rowBytes);
    stats.bytesUploaded += int64_t(bottom - top) * int64_t(rowBytes);
}

// Without an image store every texture is dropped. Draw calls this before its early return, so
// textures are freed even in frames that have no UI.
void GlUiPass::DropReleased(const RenderFrame& frame) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!frame.images || !frame.images->Get(it->first)) {
            glDeleteTextures(1, &it->second.name);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlUiPass::Draw(const RenderFrame& frame, int canvasX, int canvasY, int canvasWidth, int canvasHeight,
                    RenderStats& stats) {
    DropReleased(frame);
    budgetLeft_ = uploadBudget_;
    uploadsPending_ = false;
    const DrawList* list = frame.ui;
    if (!list || list->quads.empty() || canvasWidth <= 0 || canvasHeight <= 0) return;

    // The list maps canvas units to its idea of the screen; fit that onto our canvas viewport.
    glm::vec2 fit(float(canvasWidth) / std::max(list->screenSize.x, 1.0f),
                  float(canvasHeight) / std::max(list->screenSize.y, 1.0f));
    // Results are relative to the canvas corner: a 1920-wide screen on a 960-wide canvas gives a
    // horizontal factor of 0.5. Vertices use them as they are, while scissor rectangles still need
    // canvasX and canvasY added.
    auto toPixels = [&](glm::vec2 p) { return list->CanvasToScreen(p) * fit; };

    scratch_.clear();
    scratch_.reserve(list->quads.size() * 4);
    for (const DrawQuad& q : list->quads) {
        for (int i = 0; i < 4; ++i) scratch_.push_back({toPixels(q.pos[size_t(i)]), q.uv[size_t(i)], q.color});
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    GLsizeiptr bytes = GLsizeiptr(scratch_.size() * sizeof(Vertex));
    glBufferData(GL_ARRAY_BUFFER, bytes, scratch_.data(), GL_STREAM_DRAW);
    stats.bytesUploaded += bytes;
    // Indices depend only on a quad's position in the list, so the buffer is rebuilt only when it
    // is too small. At least doubling it keeps that rare: with room for 100 quads, a list of 120
    // makes room for 200. Quad 1 gets 4, 5, 6 and 4, 6, 7.
    if (indexQuads_ < list->quads.size()) {
        indexQuads_ = std::max(list->quads.size(), indexQuads_ * 2);
        std::vector<uint32_t> idx;
        idx.reserve(indexQuads_ * 6);
        for (uint32_t i = 0; i < indexQuads_; ++i) {
            for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(i * 4 + k);
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
    }

    glUseProgram(program_);
    glUniform2f(uViewport_, float(canvasWidth), float(canvasHeight));
    // The sampler reads unit 0, and the uploads in Bind also act on the active unit.
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's coverage builds up: 0.5 over an opaque pixel
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);

    auto setClip = [&](int clip) {
        int x0 = canvasX, y0 = canvasY, x1 = canvasX + canvasWidth, y1 = canvasY + canvasHeight;
        // An index outside the clip list, such as a negative one, means the whole canvas.
        if (clip >= 0 && size_t(clip) < list->clips.size()) {
            const ClipRect& c = list->clips[size_t(clip)];
            glm::vec2 a = toPixels(c.min), b = toPixels(c.max);
            // The corners are sorted, as the mapping may flip an axis, and rounded outwards to
            // keep partly covered pixels: 10.3 to 20.6 becomes 10 to 21.
            x0 = std::max(x0, canvasX + int(std::floor(std::min(a.x, b.x))));
            y0 = std::max(y0, canvasY + int(std::floor(std::min(a.y, b.y))));
            x1 = std::min(x1, canvasX + int(std::ceil(std::max(a.x, b.x))));
            y1 = std::min(y1, canvasY + int(std::ceil(std::max(a.y, b.y))));
        }
        // A clip wholly off the canvas gives a negative size, which glScissor rejects, leaving the
        // previous rectangle in force; zero hides the run instead.
        glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    };

    size_t runStart = 0;
    const size_t n = list->quads.size();
    while (runStart < n) {
        const DrawQuad& first = list->quads[runStart];
        size_t runEnd = runStart + 1;
        // Only neighbours are joined, as gathering equal textures from further on would break
        // paint order: textures A, A, B, A take three draws.
        while (runEnd < n && list->quads[runEnd].texture == first.texture && list->quads[runEnd].clip == first.clip) {
            ++runEnd;
        }
        const GLuint texture = Bind(frame, first.texture, stats);
        if (texture) {
            glBindTexture(GL_TEXTURE_2D, texture);
            setClip(first.clip);
            // The last argument is a byte offset into the index buffer: a run starting at quad 10
            // begins at 10 * 6 * 4 = 240.
            glDrawElements(GL_TRIANGLES, GLsizei((runEnd - runStart) * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(runStart * 6 * sizeof(uint32_t)));
            ++stats.drawCalls;
        }
        runStart = runEnd;
    }
    stats.uiQuads += int(n);
    // The scissor test stays on with the whole canvas as its rectangle, and depth testing stays
    // off, so later passes must set what they need.
    glScissor(canvasX, canvasY, canvasWidth, canvasHeight);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
}

}  // namespace engine
