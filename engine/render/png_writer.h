#pragma once
#include <string>

#include "engine/render/renderer.h"

namespace engine {

// Writes an RGBA picture as PNG. Returns false with a reason in `error`.
bool WritePng(const std::string& path, const FrameImage& image, std::string* error = nullptr);

}  // namespace engine
