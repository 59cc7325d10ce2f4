/*
 * Passes addresses to an installed handler and starts desktop settings programs as child
 * processes. Opening the network settings walks a list of commands, keeps those whose program is
 * on PATH, and returns the first that starts. Nothing here waits on the calling thread for a child
 * to finish.
 */
#include "engine/platform/system_opener.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

extern char** environ;

namespace engine {

bool SystemOpener::OpenUrl(const std::string& url, std::string* error) {
    if (!openUrl) {
        if (error) *error = "this run has no desktop to open addresses with";
        return false;
    }
    return openUrl(url, error);
}

const std::vector<SystemOpener::Command>& SystemOpener::NetworkSettingsCommands() {
    static const std::vector<Command> commands = {
        {"gnome-control-center", "wifi"},
        {"systemsettings", "kcm_networkmanagement"},
        {"nm-connection-editor"},
        {"xfce4-settings-manager"},
    };
    return commands;
}

std::string SystemOpener::FindOnPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    // A name with a slash is a path rather than a bare program name, so it is not searched for.
    if (!path || program.empty() || program.find('/') != std::string_view::npos) return {};
    std::string_view rest = path;
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        std::string_view dir = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        // "/usr/bin::/bin" yields "/usr/bin", an empty entry and "/bin"; the empty one is skipped,
        // not taken as the current directory.
        if (dir.empty()) continue;
        std::string candidate = std::string(dir) + "/" + std::string(program);
        struct stat st{};
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

bool SystemOpener::StartDetached(const Command& command) {
    if (command.empty()) return false;
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    // The spawn call needs a null-terminated array. The pointers borrow from `command`, which
    // outlives the call.
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, command[0].c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    // Reaped in the background so no zombie is left; the game never waits for it.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

SystemOpener::Command SystemOpener::OpenNetworkSettings(const std::vector<Command>& commands) {
    for (const Command& c : commands) {
        if (c.empty() || FindOnPath(c[0]).empty()) continue;
        // A program that is found but fails to start does not end the search; the next command is
        // tried.
        if (start ? start(c) : StartDetached(c)) return c;
    }
    return {};
}

}  // namespace engine
