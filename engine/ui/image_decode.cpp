#include "engine/ui/image_decode.h"

#include <climits>
#include <cstdint>

#include <stb_image.h>

namespace engine {

namespace {

uint32_t BigEndian32(std::string_view bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | uint8_t(bytes[at + i]);
    return v;
}

// Whether every chunk (length, type, data, checksum) lies within the file, up to the end
// chunk. The decoder grows its buffer to a chunk's claimed length before reading it: a 4 KB
// file claiming a gigabyte of picture data made it ask for 2 GB.
bool ChunksFitTheFile(std::string_view bytes) {
    constexpr size_t kSignature = 8, kFrame = 12;  // length, type and checksum around the data
    for (size_t at = kSignature; at < bytes.size();) {
        if (bytes.size() - at < kFrame) return false;
        const uint32_t length = BigEndian32(bytes, at);
        if (length > bytes.size() - at - kFrame) return false;
        if (bytes.substr(at + 4, 4) == "IEND") return true;
        at += kFrame + length;
    }
    return true;  // no end chunk: the decoder says what is missing
}

}  // namespace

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
    const uint32_t wide = BigEndian32(bytes, 16), high = BigEndian32(bytes, 20);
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
    if (!ChunksFitTheFile(bytes)) {
        if (error) *error = "a PNG chunk runs past the end of the file";
        return std::nullopt;
    }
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
