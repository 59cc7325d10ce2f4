#include "engine/ui/image_decode.h"

#include <climits>
#include <cstdint>

#include <stb_image.h>

namespace engine {

std::optional<ImageSize> DecodeImageSize(std::string_view bytes, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<ImageSize> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.size() > kMaxImageFileBytes || bytes.size() > size_t(INT_MAX)) return fail("the file is too large");
    // Content pictures are PNG; the decoder's other formats are not needed and are where its
    // faults lie (a 16-bit PNM overruns its buffer).
    if (bytes.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8)) return fail("not a PNG picture");
    // The first chunk is the header: length, "IHDR", then width and height, big-endian.
    if (bytes.size() < kImageHeaderBytes || bytes.substr(12, 4) != "IHDR") return fail("the PNG header is damaged");
    auto big = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | uint8_t(bytes[at + i]);
        return v;
    };
    const uint32_t wide = big(16), high = big(20);
    const int w = wide > uint32_t(INT_MAX) ? INT_MAX : int(wide);
    const int h = high > uint32_t(INT_MAX) ? INT_MAX : int(high);
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
        return fail(std::to_string(w) + "x" + std::to_string(h) + " is larger than " + std::to_string(kMaxImageSide) +
                    "x" + std::to_string(kMaxImageSide));
    }
    return ImageSize{w, h};
}

std::optional<DecodedImage> DecodeImage(std::string_view bytes, std::string* error) {
    if (!DecodeImageSize(bytes, error)) return std::nullopt;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, int(bytes.size()), &w, &h, &n, 4);
    if (!pixels) {
        if (error) *error = stbi_failure_reason();
        return std::nullopt;
    }
    DecodedImage out;
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return out;
}

}  // namespace engine
