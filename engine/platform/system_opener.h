#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/subsystem.h"

namespace engine {

// Hands things to the desktop: an address to the user's browser, the network settings to the
// system's settings program. The desktop platform installs `openUrl`; without one (headless)
// nothing opens and the caller says where it would have gone. Commands are started without a
// shell and never wait for; what they are given is never built from outside data here.
class SystemOpener : public Subsystem {
public:
    explicit SystemOpener(World& world) : Subsystem(world) {}

    // Opens the address; false (and why) when it cannot.
    std::function<bool(const std::string& url, std::string* error)> openUrl;
    bool OpenUrl(const std::string& url, std::string* error);

    // A program with its arguments that shows the network settings.
    using Command = std::vector<std::string>;
    // The settings programs of the common desktops, tried in order.
    static const std::vector<Command>& NetworkSettingsCommands();
    // Where a program is found on PATH; empty when it is not.
    static std::string FindOnPath(std::string_view program);
    // Starts the first of `commands` found on PATH; the command started, or empty.
    std::function<bool(const Command&)> start;  // unset: a detached child process
    Command OpenNetworkSettings(const std::vector<Command>& commands = NetworkSettingsCommands());

    static bool StartDetached(const Command& command);
};

}  // namespace engine
