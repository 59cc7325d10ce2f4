/*
 * Turns images of one size into a looping GIF that stores only what changes from frame to frame.
 * The constructor builds the palette; Open writes the header and colour table, Add maps pixels to
 * palette indices and writes the rectangle that differs from the previous frame, and Finish closes
 * the file. The calls must come in that order, since gif_ is set only from Open until Finish or
 * Abandon.
 */
#include "game/timelapse/gif_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include "tools/pipeline/png_indexed.h"

namespace game {

namespace {
constexpr int kTransparent =
    255;  // the palette has 255 colours; the last index shows the frame below

GifFileType* File(void* p) {
    return static_cast<GifFileType*>(p);
}
}  // namespace

GifWriter::GifWriter(int width, int height, int delayCentiseconds,
                     const std::vector<const pipeline::Image*>& samples)
    : width_(width), height_(height), delay_(delayCentiseconds), lookup_(size_t(1) << 15, -1) {
    palette_ = pipeline::MedianCutPalette(samples, kTransparent);
    // An empty palette gets one black entry, so the search in IndexOf always ends with a valid
    // index.
    if (palette_.empty()) palette_.push_back({0, 0, 0, 255});
}

GifWriter::~GifWriter() {
    Abandon();
}

// Does nothing once gif_ is cleared, so the destructor removes only a file that was opened and
// never finished.
void GifWriter::Abandon() {
    if (!gif_) return;
    int err = 0;
    EGifCloseFile(File(gif_), &err);
    gif_ = nullptr;
    std::error_code ec;
    std::filesystem::remove(path_, ec);
}

bool GifWriter::Fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}

bool GifWriter::Open(const std::string& path, std::string* error) {
    // Opened here rather than by giflib, which would make the file readable by its owner only:
    // a picture to share gets the usual permissions (as the umask allows).
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return Fail(error, "cannot write " + path + ": " + std::strerror(errno));
    int err = 0;
    GifFileType* gif = EGifOpenFileHandle(fd, &err);
    if (!gif) {
        ::close(fd);
        return Fail(error, "cannot write " + path + ": " + GifErrorString(err));
    }
    // From here a failure leaves gif_ set, and the destructor or Abandon closes and removes the
    // file.
    gif_ = gif;
    path_ = path;
    // The loop, delay and transparency blocks are extensions of the 89a format.
    EGifSetGifVersion(gif, true);
    GifColorType colours[256] = {};
    for (size_t i = 0; i < palette_.size(); ++i)
        colours[i] = {GifByteType(palette_[i][0]), GifByteType(palette_[i][1]),
                      GifByteType(palette_[i][2])};
    ColorMapObject* map = GifMakeMapObject(256, colours);
    const bool ok = EGifPutScreenDesc(gif, width_, height_, 8, 0, map) == GIF_OK;
    GifFreeMapObject(map);
    // Loop for ever.
    const GifByteType app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // The 1 marks the loop block; the two zero bytes are a 16-bit repeat count, where 0 means no
    // end.
    const GifByteType loop[] = {1, 0, 0};
    if (!ok || EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(gif, sizeof app, app) != GIF_OK ||
        EGifPutExtensionBlock(gif, sizeof loop, loop) != GIF_OK ||
        EGifPutExtensionTrailer(gif) != GIF_OK)
        return Fail(error, "cannot write " + path + ": " + GifErrorString(gif->Error));
    return true;
}

uint8_t GifWriter::IndexOf(const uint8_t* p) {
    // Five bits per channel make the key: (200, 100, 50) gives 25, 12 and 6, so 25 + 12 * 32 + 6 *
    // 1024 = 6553. The bucket's middle is (204, 100, 52), and its nearest palette entry is
    // searched once and then kept in the slot.
    const int key = (p[0] >> 3) | (p[1] >> 3) << 5 | (p[2] >> 3) << 10;
    int16_t& slot = lookup_[size_t(key)];
    if (slot < 0) {
        // The middle of the 5-bit bucket stands for every colour in it.
        const int c[3] = {(p[0] & ~7) + 4, (p[1] & ~7) + 4, (p[2] & ~7) + 4};
        long best = -1;
        for (size_t i = 0; i < palette_.size(); ++i) {
            long d = 0;
            for (int ch = 0; ch < 3; ++ch)
                d += long(c[ch] - palette_[i][size_t(ch)]) * (c[ch] - palette_[i][size_t(ch)]);
            if (best < 0 || d < best) best = d, slot = int16_t(i);
        }
    }
    return uint8_t(slot);
}

bool GifWriter::Add(const pipeline::Image& frame, std::string* error) {
    if (!gif_) return Fail(error, "the GIF is not open");
    if (frame.width != width_ || frame.height != height_)
        return Fail(error, "frame of another size");
    std::vector<uint8_t> idx(size_t(width_) * size_t(height_));
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            idx[size_t(y) * size_t(width_) + size_t(x)] = IndexOf(frame.At(x, y));
    int x0 = 0, y0 = 0, x1 = width_ - 1, y1 = height_ - 1;
    std::vector<uint8_t> out = idx;
    if (!first_) {
        // The rectangle starts inside out, so the first changed pixel sets all four edges and x1
        // stays -1 when none changed. Changes at (3, 5) and (7, 6) give a rectangle of 5 by 2
        // pixels from (3, 5).
        x0 = width_, y0 = height_, x1 = -1, y1 = -1;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const size_t k = size_t(y) * size_t(width_) + size_t(x);
                if (idx[k] == previous_[k]) {
                    out[k] = kTransparent;
                } else {
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y),
                    y1 = std::max(y1, y);
                }
            }
        if (x1 < 0)
            x0 = y0 = x1 = y1 = 0;  // nothing changed: one transparent pixel keeps the timing
    }
    GifFileType* gif = File(gif_);
    GraphicsControlBlock gcb{};
    // The earlier picture must stay on screen, because transparent pixels show it through.
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.DelayTime = delay_;
    gcb.TransparentColor = first_ ? NO_TRANSPARENT_COLOR : kTransparent;
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    bool ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK &&
              EGifPutImageDesc(gif, x0, y0, w, h, false, nullptr) == GIF_OK;
    // Each row is written from column x0 of the full-size buffer, w pixels long, to match the
    // rectangle announced above.
    for (int y = y0; ok && y <= y1; ++y)
        ok = EGifPutLine(gif, &out[size_t(y) * size_t(width_) + size_t(x0)], w) == GIF_OK;
    if (!ok) return Fail(error, "cannot write " + path_ + ": " + GifErrorString(gif->Error));
    // The next frame is compared with the full indices, not with `out`, whose transparent entries
    // do not tell which colour is showing.
    previous_ = std::move(idx);
    first_ = false;
    return true;
}

bool GifWriter::Finish(std::string* error) {
    if (!gif_) return Fail(error, "the GIF is not open");
    int err = 0;
    const int rc = EGifCloseFile(File(gif_), &err);
    // Cleared before the result is looked at, so the destructor never closes the same handle
    // twice.
    gif_ = nullptr;
    if (rc != GIF_OK) {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
        return Fail(error, "cannot finish " + path_ + ": " + GifErrorString(err));
    }
    return true;
}

}  // namespace game
