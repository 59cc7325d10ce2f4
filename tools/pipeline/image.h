#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pipeline {

// Straight (not premultiplied) 8-bit RGBA, rows top to bottom.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0) {}
    uint8_t* At(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const uint8_t* At(int x, int y) const {
        return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    }
};

// PNG bytes of the image; the same image always gives the same bytes.
std::vector<uint8_t> EncodePng(const Image& image);
// Reads a PNG back (tests, checks); empty image on failure.
Image DecodePng(const std::string& path);

// Writes the file only when its bytes differ, so rebuilding leaves unchanged files (and
// their times) alone. Creates missing folders. Returns false with a message on failure.
bool WriteIfChanged(const std::string& path, const std::vector<uint8_t>& bytes,
                    std::string* error, bool* changed = nullptr);
bool WriteIfChanged(const std::string& path, const std::string& text, std::string* error,
                    bool* changed = nullptr);

}  // namespace pipeline
