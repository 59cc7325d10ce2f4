#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "game/data/catalogue.h"
#include "game/model/model_template.h"

namespace game::test {

// A fresh folder under the system temp dir, removed with everything in it.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& file, const std::string& text);

// A small content folder: a palette of 6 colours; categories Vehicle (Car, Tank) then Special
// (Minions); templates for all three (Car 2 parts / 5 marbles, Tank 3 parts / 6 marbles,
// Minions 1 part / 2 marbles).
void WriteSmallContent(const std::filesystem::path& root);
ModelTemplate SmallTemplate(const std::string& type, const std::vector<std::vector<int>>& partColours);

// A catalogue held in memory: categories with their models, in order.
Catalogue MakeCatalogue(const std::vector<std::pair<TypeCatergory, std::vector<TypeModel>>>& layout);

}  // namespace game::test
