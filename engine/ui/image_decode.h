#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Pictures beyond these are refused before decoding: no content needs them, and a small file
// can claim dimensions whose pixels take gigabytes.
inline constexpr int kMaxImageSide = 4096;
inline constexpr uint64_t kMaxImageFileBytes = 64u << 20;

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

struct ImageSize {
    int width = 0;
    int height = 0;
};

// A PNG picture's header: its signature and first chunk, where the dimensions are.
inline constexpr size_t kImageHeaderBytes = 33;

// The dimensions in a PNG picture's header (the first kImageHeaderBytes are enough), checked
// as DecodeImage checks them. Nothing, with the reason, for what it refuses.
std::optional<ImageSize> DecodeImageSize(std::string_view bytes, std::string* error);

// Decodes a PNG picture to RGBA after checking the dimensions in its header; other formats are
// refused. Nothing, with the reason, for what cannot be read or is too large.
std::optional<DecodedImage> DecodeImage(std::string_view bytes, std::string* error);

}  // namespace engine
