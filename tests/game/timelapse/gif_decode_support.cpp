/*
 * Turns a GIF file into the full pictures a viewer would see, so that tests can compare them pixel
 * by pixel. giflib reads the whole file first; then one canvas lives through the loop, each image
 * is painted onto it, and a copy is stored with its delay.
 */
#include "game/timelapse/gif_decode_support.h"

#include <cstring>

#include <gif_lib.h>

namespace game::testing {

DecodedGif DecodeGif(const std::string& path) {
    DecodedGif out;
    int err = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &err);
    if (!gif) return out;
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &err);
        return out;
    }
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    pipeline::Image canvas(out.width, out.height);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& img = gif->SavedImages[i];
        GraphicsControlBlock gcb{};
        // 0 is a valid colour index, so "no transparency" needs its own value.
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &gcb);
        for (int e = 0; e < img.ExtensionBlockCount; ++e) {
            const ExtensionBlock& b = img.ExtensionBlocks[e];
            if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
                std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0)
                out.loops = true;
        }
        const ColorMapObject* map =
            img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : gif->SColorMap;
        const GifImageDesc& d = img.ImageDesc;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int index = img.RasterBits[y * d.Width + x];
                // A skipped pixel keeps what earlier frames left there.
                if (index == gcb.TransparentColor || !map || index >= map->ColorCount) continue;
                // An image may cover just part of the screen: with Left 10, its column 2 lands on
                // canvas column 12.
                const int cx = d.Left + x, cy = d.Top + y;
                if (cx < 0 || cy < 0 || cx >= out.width || cy >= out.height) continue;
                uint8_t* p = canvas.At(cx, cy);
                p[0] = map->Colors[index].Red, p[1] = map->Colors[index].Green,
                p[2] = map->Colors[index].Blue, p[3] = 255;
            }
        out.frames.push_back(canvas);
        out.delays.push_back(gcb.DelayTime);
    }
    DGifCloseFile(gif, &err);
    return out;
}

}  // namespace game::testing
