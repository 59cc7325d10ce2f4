/*
 * Encodes a picture to PNG in memory, then hands the bytes to the file writer, so a failed encode
 * leaves the target path untouched.
 */
#include "engine/render/png_writer.h"

#include <string>

#include "engine/store/output_file.h"

// Private copy of the writer so it never clashes with another user of the header.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

bool WritePng(const std::string& path, const FrameImage& image, std::string* error) {
    // Widening before multiplying keeps large sizes from overflowing int. A 2 by 3 picture must
    // hold exactly 24 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
        if (error) *error = "no picture to write";
        return false;
    }
    std::string bytes;
    // Captures nothing so that it converts to the plain function pointer stb expects; the string
    // travels as the context.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
    };
    if (!stbi_write_png_to_func(append, &bytes, image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        if (error) *error = "cannot encode the picture";
        return false;
    }
    return WriteFileReplacing(path, bytes, error);
}

}  // namespace engine
