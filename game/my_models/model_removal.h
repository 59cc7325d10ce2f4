#pragma once
#include <filesystem>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object_id.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace game {

class ListModelController;

// The question a long press on a My_Models tile asks: remove the model, or keep it. Only the
// Remove button removes it (its folder in the save, as the command line's removal does), so a
// slip never deletes work. The catalogue screen then shows the list without it.
class RemoveModelPrompt : public engine::Component {
public:
    engine::ObjectId dialog;
    engine::ObjectId question;

    void Ask(const std::string& name);
    void Confirm();
    void Cancel();
    bool showing() const;
    const std::string& asked() const { return name_; }

private:
    std::string name_;
};

// Builds the prompt on the canvas and gives the list's My_Models tiles their long press.
RemoveModelPrompt& BuildModelRemoval(engine::World& world, engine::Transform& canvas, ListModelController& list);

// The folder the game saves in (beside its save store); empty when the store is kept in memory.
std::filesystem::path SaveFolderOf(engine::World& world);

}  // namespace game
