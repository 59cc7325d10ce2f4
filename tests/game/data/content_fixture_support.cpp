/*
 * Supplies throwaway content for the data tests, as files on disk or as objects in memory.
 * ScratchDir owns a folder for as long as it lives. WriteSmallContent fills a root folder with
 * JSON through WriteFile, and makes the model files by passing SmallTemplate results to
 * TemplateToJson. MakeCatalogue touches no disk and serves tests that need only categories and
 * model types.
 */
#include "tests/game/data/content_fixture.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace game::test {

ScratchDir::ScratchDir() {
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer of its own.
    // If it fails, path_ stays empty and the destructor has nothing to remove.
    std::string pattern = (std::filesystem::temp_directory_path() / "marbles-game-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) path_ = made;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // The error_code overload reports a failed removal through ec instead of throwing, which
    // matters because an exception leaving a destructor ends the program.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be read at once.
    std::ofstream(file, std::ios::binary) << text;
}

ModelTemplate SmallTemplate(const std::string& type, const std::vector<std::vector<int>>& partColours) {
    ModelTemplate t;
    t.type = type;
    t.positionMarkers = {{0, 2, 1}, {1, 2, 1}, {-1, 2, 1}};
    // One inner list makes one part, one number one marble: {{1, 2, 2}, {3, 1}} gives Part0 with
    // three marbles at x 0, 0.1 and 0.2, and Part1 with two.
    for (size_t p = 0; p < partColours.size(); ++p) {
        TemplatePart part;
        part.name = "Part" + std::to_string(p);
        part.typePart = int(p);
        part.resetVector3 = {0.0f, 0.1f * float(p), 0.0f};
        for (size_t m = 0; m < partColours[p].size(); ++m)
            part.marbles.push_back({{0.1f * float(m), 0.0f, 0.0f}, partColours[p][m]});
        t.parts.push_back(part);
    }
    return t;
}

void WriteSmallContent(const std::filesystem::path& root) {
    // M02_Blue has no gloss, and the palette test expects the default 0.8 for it.
    WriteFile(root / "Data/DataAsset.json", R"({"listMaterials":[
        {"name":"M00_Base","color":[0.8,0.8,0.8],"gloss":0.5},
        {"name":"M01_Red","color":[0.9,0.1,0.1],"gloss":0.8},
        {"name":"M02_Blue","color":[0.1,0.2,0.9]},
        {"name":"M03_Yellow","color":[0.9,0.9,0.1],"gloss":0.8},
        {"name":"M04_Green","color":[0.1,0.7,0.2],"gloss":0.8},
        {"name":"M05_Black","color":[0.05,0.05,0.05],"gloss":0.9}],
      "MaterialWhiteDefault":{"name":"White","color":[1,1,1],"gloss":0.6},
      "MaterialBlackDefault":{"name":"Black","color":[0.2,0.2,0.2],"gloss":0.6},
      "MeshDefault":{"radius":0.05}})");
    WriteFile(root / "Data/Catergory.json", R"({"Catergorys":[
        {"type":"Vehicle","icon":"Sprites/Catergory/Vehicle"},
        {"type":"Special","icon":"Sprites/Catergory/Special"}]})");
    WriteFile(root / "Data/Vehicle.json", R"({"AssetModels":[
        {"type":"Car","SpriteModelFullColor":"Sprites/Models/Car_FullColor","SpriteModelDefault":"Sprites/Models/Car_Default"},
        {"type":"Tank","SpriteModelFullColor":"Sprites/Models/Tank_FullColor","SpriteModelDefault":"Sprites/Models/Tank_Default"}]})");
    WriteFile(root / "Data/Special.json", R"({"AssetModels":[
        {"type":"Minions","SpriteModelFullColor":"Sprites/Models/Minions_FullColor","SpriteModelDefault":"Sprites/Models/Minions_Default"}]})");
    WriteFile(root / "PrefabModel/Vehicle/Car.json", TemplateToJson(SmallTemplate("Car", {{1, 2, 2}, {3, 1}})).dump());
    WriteFile(root / "PrefabModel/Vehicle/Tank.json",
              TemplateToJson(SmallTemplate("Tank", {{4, 4}, {5}, {1, 2, 3}})).dump());
    WriteFile(root / "PrefabModel/Special/Minions.json", TemplateToJson(SmallTemplate("Minions", {{5, 3}})).dump());
}

Catalogue MakeCatalogue(const std::vector<std::pair<TypeCatergory, std::vector<TypeModel>>>& layout) {
    Catalogue c;
    for (const auto& [cat, models] : layout) {
        c.assetCatergory.Catergorys.Add(cat, "icon");
        DataConfig config;
        for (TypeModel m : models) config.AssetModels.Add(m, AssetModel{"full", "plain"});
        c.configs.Set(cat, std::move(config));
    }
    return c;
}

}  // namespace game::test
