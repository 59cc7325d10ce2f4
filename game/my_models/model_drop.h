#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace game {

// Imports the .vox files dropped on the window into My_Models, as the command line's import
// does, and tells the player how it went with a toast: the model's name, or the file's one-line
// fault. The game keeps running either way. The catalogue screen takes the new model in at once,
// or when it is next shown if a model is being played. A name already in use gets a number.
class ModelDrop : public engine::Component {
public:
    static constexpr const char* kExtension = ".vox";

    // What the last dropped file came to, as the player was told it.
    const std::string& lastMessage() const { return lastMessage_; }

    // Imports one file (what a drop does); true when it was added.
    bool ImportDropped(const std::filesystem::path& file);

protected:
    void Update() override;

private:
    void Tell(std::string message);

    std::string lastMessage_;
    bool catalogueStale_ = false;
};

// A name for the file's model that is not in use yet: its clean stem, then stem_2, stem_3...
// Empty (and why) when the stem has no usable character or every number is taken.
std::string FreeModelName(const std::filesystem::path& saveDir, const std::filesystem::path& file,
                          std::string* error);

}  // namespace game
