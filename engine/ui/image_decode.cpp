#include "engine/ui/image_decode.h"

#include <climits>

#include <stb_image.h>

namespace engine {

std::optional<DecodedImage> DecodeImage(std::string_view bytes, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<DecodedImage> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.size() > kMaxImageFileBytes || bytes.size() > size_t(INT_MAX)) return fail("the file is too large");
    // Content pictures are PNG; the decoder's other formats are not needed and are where its
    // faults lie (a 16-bit PNM overruns its buffer).
    if (bytes.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8)) return fail("not a PNG picture");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = int(bytes.size());
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(data, size, &w, &h, &n)) return fail(stbi_failure_reason());
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
        return fail(std::to_string(w) + "x" + std::to_string(h) + " is larger than " + std::to_string(kMaxImageSide) +
                    "x" + std::to_string(kMaxImageSide));
    }
    stbi_uc* pixels = stbi_load_from_memory(data, size, &w, &h, &n, 4);
    if (!pixels) return fail(stbi_failure_reason());
    DecodedImage out;
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return out;
}

}  // namespace engine
