// Sound files as the audio backend checks them before decoding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/sound_check.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    const bool ok = engine::CheckSoundBytes(std::string_view(reinterpret_cast<const char*>(data), size), &why);
    FUZZ_CHECK(ok || !why.empty());
    return 0;
}
