#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace game {

// Reads the settings file into the services and sets the faults it names. Every problem is one
// log line (and is returned); the run goes on with the defaults. An empty path: all defaults.
std::vector<std::string> ApplyServiceSettings(engine::World& world, const std::filesystem::path& file);

}  // namespace game
