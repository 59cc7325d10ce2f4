/*
 * Encodes and decodes PNG pictures through the stb headers, with zlib doing the compression, and
 * writes output files only when their bytes differ. The stb implementations are compiled here as
 * static code, so ZlibCompress has to be defined before the write header that calls it through the
 * macro.
 */
#include "tools/pipeline/image.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <zlib.h>

namespace {

unsigned char* ZlibCompress(unsigned char* data, int length, int* outLength, int /*quality*/) {
    // compressBound gives the worst-case size, so incompressible data still fits. compress2 then
    // replaces size with the length really used.
    uLongf size = compressBound(uLong(length));
    auto* out = static_cast<unsigned char*>(malloc(size));  // stb frees it with STBIW_FREE
    if (!out || compress2(out, &size, data, uLong(length), Z_BEST_COMPRESSION) != Z_OK) {
        // Reached with a null out as well, which free accepts.
        free(out);
        return nullptr;
    }
    *outLength = int(size);
    return out;
}

}  // namespace

// Third-party single-file headers: built here with their own warnings silenced.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_STATIC
// zlib's deflate packs the pictures far tighter than stb's own.
#define STBIW_ZLIB_COMPRESS ZlibCompress
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace pipeline {

std::vector<uint8_t> EncodePng(const Image& image) {
    std::vector<uint8_t> out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            // The lambda captures nothing so that it can convert to the C callback stb expects;
            // the output vector travels through ctx instead.
            auto* v = static_cast<std::vector<uint8_t>*>(ctx);
            v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, image.width, image.height, 4, image.rgba.data(), image.width * 4);
    return out;
}

Image DecodePng(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes stb expand grey or RGB files to RGBA, so the copy below can
    // count on 4 bytes per pixel whatever n says.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) return {};
    Image img(w, h);
    std::copy(data, data + size_t(w) * size_t(h) * 4, img.rgba.begin());
    stbi_image_free(data);
    return img;
}

bool WriteIfChanged(const std::string& path, const std::vector<uint8_t>& bytes,
                    std::string* error, bool* changed) {
    namespace fs = std::filesystem;
    if (changed) *changed = false;
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
            if (old == bytes) return true;
        }
    }
    std::error_code ec;
    fs::path p(path);
    // ec is not checked here: if the folder could not be made, opening the temporary file fails
    // and reports it.
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    // Write beside and rename, so a reader never sees half a file.
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            if (error) *error = "cannot write " + tmp;
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            if (error) *error = "cannot write " + tmp;
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        if (error) *error = "cannot replace " + path + ": " + ec.message();
        return false;
    }
    if (changed) *changed = true;
    return true;
}

bool WriteIfChanged(const std::string& path, const std::string& text, std::string* error,
                    bool* changed) {
    return WriteIfChanged(path, std::vector<uint8_t>(text.begin(), text.end()), error, changed);
}

}  // namespace pipeline
