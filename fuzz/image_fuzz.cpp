// Pictures as the image store loads them: refused or decoded to exactly width x height pixels.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/image_decode.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    auto image = engine::DecodeImage(std::string_view(reinterpret_cast<const char*>(data), size), &why);
    if (!image) return 0;
    FUZZ_CHECK(image->width > 0 && image->width <= engine::kMaxImageSide);
    FUZZ_CHECK(image->height > 0 && image->height <= engine::kMaxImageSide);
    FUZZ_CHECK(image->rgba.size() == size_t(image->width) * size_t(image->height) * 4);
    return 0;
}
