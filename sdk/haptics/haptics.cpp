#include "sdk/haptics/haptics.h"

#include "engine/log/log.h"

namespace sdk {

void RecordingHaptics::Play(std::string_view preset) {
    played_.emplace_back(preset);
    engine::Log().debug("haptics: {}", preset);
}

}  // namespace sdk
