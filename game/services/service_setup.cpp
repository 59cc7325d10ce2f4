/*
 * Reads a settings file, sets the faults it names and hands the result to the services, collecting
 * problems on the way so that one bad entry does not stop the rest.
 */
#include "game/services/service_setup.h"

#include "engine/core/world.h"
#include "engine/faults/fault_injector.h"
#include "engine/log/log.h"
#include "game/services/services.h"

namespace game {

std::vector<std::string> ApplyServiceSettings(engine::World& world, const std::filesystem::path& file) {
    std::vector<std::string> problems;
    Services& services = Services::Of(world);
    if (file.empty()) return problems;
    ServiceSettings settings = LoadServiceSettings(file, problems);
    for (const std::string& fault : settings.faults) {
        std::string error;
        if (!services.faults().SetFromText(fault, &error)) problems.push_back("settings: fault \"" + fault + "\": " + error);
    }
    // Moved only after the loop above, which still reads the fault list.
    services.SetSettings(std::move(settings));
    for (const std::string& p : problems) engine::Log().warn("{}", p);
    engine::Log().info("settings: read {}", file.string());
    return problems;
}

}  // namespace game
