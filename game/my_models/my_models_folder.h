#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/type_catergory.h"
#include "game/model/model_template.h"
#include "game/my_models/voxel_import.h"
#include "tools/pipeline/palette.h"

namespace game {

// Player-made models live in the save folder, one folder each, never among the shipped
// content:
//   <save>/My_Models/<NAME>/template.json   the prepared template (the shipped format)
//   <save>/My_Models/<NAME>/full.png        the coloured picture
//   <save>/My_Models/<NAME>/default.png     the uncoloured picture
//   <save>/My_Models/<NAME>/about.json      where it came from, its sizes, its place in the list
namespace MyModels {

struct Entry {
    std::string name;
    std::filesystem::path folder;
    int order = 0;  // import order: the list shows older models first
    int parts = 0, marbles = 0, colours = 0;
    std::string source;  // file name it was imported from
};

std::filesystem::path Root(const std::filesystem::path& saveDir);

// A usable model name from what the player asked for (or the file's stem): letters, digits,
// '_' and '-', other characters become '_', at most 40 long. Nothing (and why) when no
// usable character is left.
std::optional<std::string> CleanName(std::string_view wanted, std::string* error);

// Writes the model and its pictures. Nothing is left behind on failure: the files are
// written to a scratch folder that is renamed into place last. A name in use is refused.
bool Add(const std::filesystem::path& saveDir, const std::string& name,
         const VoxelImportResult& model, const pipeline::Palette& palette,
         const std::string& sourceName, std::string* error);

// Removes the model's folder. False (and why) when there is no such model.
bool Remove(const std::filesystem::path& saveDir, const std::string& name, std::string* error);

// The models in import order; folders that are not a complete model are skipped.
std::vector<Entry> List(const std::filesystem::path& saveDir);

// Gives every listed model its model value, so that records naming them can be read.
void RegisterNames(const std::filesystem::path& saveDir);

std::optional<ModelTemplate> LoadTemplate(const std::filesystem::path& saveDir,
                                          const std::string& name, std::string* error);

}  // namespace MyModels
}  // namespace game
