#pragma once
#include <array>
#include <string>
#include <vector>

#include "tools/pipeline/image.h"

namespace game {

// Writes opaque frames of one size as a looping animated GIF: one palette for all frames
// (median cut over the `paletteSamples`), and every frame after the first stored as the
// rectangle that changed, its unchanged pixels transparent, so a slowly turning model stays
// small. Add frames in order, then Finish. Errors (a folder that cannot be written, a full
// disk) come back as false with the reason; Finish removes a half-written file.
class GifWriter {
  public:
    GifWriter(int width, int height, int delayCentiseconds,
              const std::vector<const pipeline::Image*>& paletteSamples);
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    bool Open(const std::string& path, std::string* error);
    bool Add(const pipeline::Image& frame, std::string* error);
    bool Finish(std::string* error);
    // Closes and removes a half-written file.
    void Abandon();

  private:
    uint8_t IndexOf(const uint8_t* rgba);
    bool Fail(std::string* error, const std::string& what);

    int width_, height_, delay_;
    std::vector<std::array<int, 4>> palette_;
    std::vector<int16_t> lookup_;  // 15-bit colour -> palette index, -1 until asked for
    std::vector<uint8_t> previous_;
    bool first_ = true;
    void* gif_ = nullptr;  // GifFileType, kept out of this header
    std::string path_;
};

}  // namespace game
