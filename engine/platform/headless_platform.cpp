/*
 * Gives the headless platform a NullAudioBackend, owned by the caller.
 */
#include "engine/platform/headless_platform.h"

#include "engine/audio/null_audio_backend.h"

namespace engine {

std::unique_ptr<AudioBackend> HeadlessPlatform::CreateAudioBackend() {
    return std::make_unique<NullAudioBackend>();
}

}  // namespace engine
