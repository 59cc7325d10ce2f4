#pragma once
#include <filesystem>
#include <string>

#include "engine/core/subsystem.h"

namespace engine {

// The save folder of the running game, held for the whole run so that two copies never
// write the same stores: an advisory lock on "<folder>/lock", which the kernel releases when
// the process ends however it ends. The lock file names the holder's process id.
class SaveFolder : public Subsystem {
public:
    explicit SaveFolder(World& world) : Subsystem(world) {}
    ~SaveFolder() override;

    // Creates the folder when missing (readable by its owner only) and takes the lock.
    // False with a message for the player when another process holds it or the folder
    // cannot be made. A folder where no lock file can be written (read-only) is used
    // without one: nothing can be saved there to be lost.
    bool Acquire(const std::filesystem::path& folder, std::string* why);
    void Release();
    bool held() const { return fd_ >= 0; }
    const std::filesystem::path& folder() const { return folder_; }

private:
    int fd_ = -1;
    std::filesystem::path folder_;
};

// Makes `folder` and any missing parents with mode 0700; an existing folder is left as it is.
bool CreatePrivateFolder(const std::filesystem::path& folder, std::string* why);

}  // namespace engine
