#include "game/data/data_asset.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/resources/resource_store.h"
#include "game/data/resource_json_reader.h"
#include "tests/game/data/content_fixture.h"

namespace game::test {
namespace {

TEST(DataAsset, LoadsThePaletteOnceAndGivesEveryLook) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    ScratchDir dir;
    WriteSmallContent(dir.path());
    engine::World world;
    auto& resources = world.Get<engine::ResourceStore>();
    resources.SetRoot(dir.path());
    auto content = LoadDataAssetContent(resources);
    ASSERT_TRUE(content);
    auto& table = world.Get<engine::SphereMaterials>();
    size_t before = table.list().size();
    DataAsset& asset = DataAsset::Create(world, *content);
    EXPECT_EQ(&asset, DataAsset::I());
    EXPECT_EQ(asset.PaletteSize(), 6);
    // Six colours, two defaults, the six still-to-colour looks and the pulse's flash of the
    // one whose still-to-colour look is dark (black).
    EXPECT_EQ(table.list().size(), before + 15);
    EXPECT_EQ(&DataAsset::Create(world, *content), &asset);
    EXPECT_EQ(table.list().size(), before + 15);  // not loaded twice
    EXPECT_FLOAT_EQ(table.list()[asset.listMaterials[2]].color.b, 0.9f);
    EXPECT_FLOAT_EQ(table.list()[asset.listMaterials[2]].gloss, 0.8f);  // gloss defaults
    EXPECT_FLOAT_EQ(table.list()[asset.listMaterials[0]].gloss, 0.5f);
    EXPECT_FLOAT_EQ(table.list()[asset.MaterialWhiteDefault].color.r, 1.0f);
    EXPECT_FLOAT_EQ(asset.MeshDefault, 0.05f);
    MarbleLooks looks = asset.Looks();
    EXPECT_EQ(looks.Colour(5), asset.listMaterials[5]);
    EXPECT_EQ(looks.Colour(6), looks.Base());  // outside the palette: base look
    EXPECT_EQ(looks.black, asset.MaterialBlackDefault);
    // Still to colour: its own colour paled, glowing; unknown numbers fall back to the default.
    const engine::SphereMaterial& pending = table.list()[looks.Pending(2)];
    const engine::SphereMaterial& own = table.list()[asset.listMaterials[2]];
    EXPECT_GT(pending.glow, 0.0f);
    EXPECT_GE(pending.color.r, own.color.r);
    EXPECT_NE(pending.color, own.color);
    EXPECT_EQ(looks.Pending(6), asset.MaterialWhiteDefault);
    EXPECT_EQ(looks.Pending(-1), asset.MaterialWhiteDefault);
    // A dark one glows fully and its pulse flashes almost white; a light one pulses to its
    // still-to-colour look. Coloured marbles keep the content's colour.
    EXPECT_FLOAT_EQ(table.list()[looks.Pending(5)].glow, 1.0f);
    EXPECT_LT(table.list()[looks.Pending(1)].glow, 1.0f);
    EXPECT_GT(table.list()[looks.Flash(5)].color.r, 0.7f);
    EXPECT_EQ(looks.Flash(1), looks.Pending(1));
    EXPECT_EQ(looks.Flash(6), asset.MaterialWhiteDefault);
    EXPECT_FLOAT_EQ(table.list()[looks.Colour(5)].color.r, 0.05f);
}

TEST(DataAsset, MalformedContentIsRefusedWithAReason) {
    const char* cases[] = {
        "[]",
        R"({"listMaterials":[],"MaterialWhiteDefault":{"color":[1,1,1]},"MaterialBlackDefault":{"color":[0,0,0]},"MeshDefault":{"radius":0.05}})",
        R"({"listMaterials":[{"color":[1,1]}],"MaterialWhiteDefault":{"color":[1,1,1]},"MaterialBlackDefault":{"color":[0,0,0]},"MeshDefault":{"radius":0.05}})",
        R"({"listMaterials":[{"color":[1,1,1]}],"MaterialBlackDefault":{"color":[0,0,0]},"MeshDefault":{"radius":0.05}})",
        R"({"listMaterials":[{"color":[1,1,1]}],"MaterialWhiteDefault":{"color":[1,1,1]},"MaterialBlackDefault":{"color":[0,0,0]},"MeshDefault":{"radius":-1}})",
        R"({"listMaterials":[{"color":[1,"x",1]}],"MaterialWhiteDefault":{"color":[1,1,1]},"MaterialBlackDefault":{"color":[0,0,0]},"MeshDefault":{"radius":0.05}})",
    };
    for (const char* text : cases) {
        std::string error;
        EXPECT_FALSE(DataAssetContentFromJson(nlohmann::ordered_json::parse(text), &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
}  // namespace game::test
