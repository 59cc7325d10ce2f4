/*
 * Tests the .vox reader against files built in memory, some by the encoder and some chunk by
 * chunk. Good files must come back with the same models, and damaged ones must give a one-line
 * error naming the chunk and its byte. Most damage is done by overwriting single fields at known
 * offsets, so the tests rely on the exact layout the encoder produces.
 */
#include "game/my_models/vox_file.h"

#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "game/my_models/vox_encode.h"
#include "game/my_models/vox_fixtures.h"

namespace game {
namespace {

using testing::BoxModel;

// Byte offsets in a one-model file as EncodeVoxFile lays it out.
constexpr size_t kMainAt = 8, kSizeAt = 20, kXyziAt = 44;

// With the default size the file has 8 voxels, XYZI ends at byte 92 where RGBA begins, and the
// whole file is 1128 bytes long.
std::vector<uint8_t> OneModelFile(glm::ivec3 size = {2, 2, 2}, uint8_t colour = 1) {
    VoxFile f;
    testing::FillTestPalette(f);
    f.models.push_back(BoxModel(size, colour));
    return EncodeVoxFile(f);
}

void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    // Writes the low byte first, as the format stores its numbers, whatever the byte order of the
    // machine.
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

std::string ErrorOf(const std::vector<uint8_t>& bytes) {
    std::string error;
    auto f = ReadVoxFile(std::span<const uint8_t>(bytes), &error);
    // Not fatal, so the caller still gets the text and reports its own mismatch too.
    EXPECT_FALSE(f) << "read a bad file";
    return error;
}

TEST(VoxFileTest, ReadsBackWhatWasWritten) {
    VoxFile f;
    testing::FillTestPalette(f);
    // A negative offset and three different sides would expose a lost sign or swapped axes.
    f.models.push_back(BoxModel({3, 2, 4}, 2, {10, -5, 3}));
    f.models.push_back(BoxModel({1, 1, 1}, 5, {-20, 0, 7}));
    f.models[0].name = "Base";
    std::string error;
    auto back = ReadVoxFile(std::span<const uint8_t>(EncodeVoxFile(f)), &error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->models.size(), 2u);
    EXPECT_EQ(back->models[0].size, glm::ivec3(3, 2, 4));
    EXPECT_EQ(back->models[0].voxels.size(), 24u);
    EXPECT_EQ(back->models[0].translation, glm::ivec3(10, -5, 3));
    EXPECT_EQ(back->models[0].name, "Base");
    EXPECT_EQ(back->models[1].translation, glm::ivec3(-20, 0, 7));
    EXPECT_EQ(back->models[1].voxels[0].colour, 5);
    EXPECT_TRUE(back->hasPalette);
    // Palette entries are stored in the file shifted by one against the colour index, so this
    // catches a reader and encoder that disagree on the shift.
    EXPECT_EQ(back->palette[1], (std::array<uint8_t, 4>{220, 40, 40, 255}));
}

TEST(VoxFileTest, SkipsUnknownChunksAndDropsIndexZeroVoxels) {
    auto bytes = OneModelFile();
    // An unknown chunk with content and children before the models.
    std::vector<uint8_t> extra = {'N', 'O', 'T', 'E', 3, 0, 0, 0, 0, 0, 0, 0, 'a', 'b', 'c'};
    bytes.insert(bytes.begin() + long(kSizeAt), extra.begin(), extra.end());
    // MAIN's children size must grow with the insertion, from 1108 to 1108 + 15 = 1123, or the
    // file would be inconsistent.
    PutU32(bytes, kMainAt + 8, uint32_t(bytes.size() - kSizeAt));
    // Past the 12-byte chunk header and the 4-byte count comes the first voxel as x, y, z, colour,
    // so + 3 is its colour. One of 8 voxels is dropped and 7 remain.
    bytes[kXyziAt + extra.size() + 12 + 4 + 3] = 0;  // first voxel: colour index 0
    std::string error;
    auto f = ReadVoxFile(std::span<const uint8_t>(bytes), &error);
    ASSERT_TRUE(f) << error;
    EXPECT_EQ(f->models[0].voxels.size(), 7u);
}

TEST(VoxFileTest, FileWithoutPaletteGetsDistinctColours) {
    VoxFile f;
    f.models.push_back(BoxModel({1, 1, 1}, 1));
    std::string error;
    auto back = ReadVoxFile(std::span<const uint8_t>(EncodeVoxFile(f)), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_FALSE(back->hasPalette);
    // Without a stored palette the reader must still supply usable, opaque colours.
    EXPECT_NE(back->palette[1], back->palette[2]);
    EXPECT_EQ(back->palette[1][3], 255);
}

// One way to damage a good file, with the text its error must begin with.
struct BadCase {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
    const char* error;
};

TEST(VoxFileTest, BadFilesSayWhatIsWrongAndWhere) {
    // Offsets count from a chunk's start: + 4 is its content size, + 8 its children size, + 12 its
    // content. Voxels thus start at 44 + 16 = 60, voxel 3 is at 72, and its y byte at 73. In the
    // truncated case 64 bytes remain, 44 of them after MAIN's header. Renaming SIZE to an unknown
    // id makes the reader skip it, which leaves XYZI without a size.
    const std::vector<BadCase> cases = {
        {"empty", [](auto& b) { b.clear(); }, "chunk VOX at byte 0: not a voxel file"},
        {"other format", [](auto& b) { b[0] = 'P'; }, "chunk VOX at byte 0: not a voxel file"},
        {"truncated", [](auto& b) { b.resize(kXyziAt + 20); },
         "chunk MAIN at byte 8: its children size 1108 runs past the end (44 bytes left)"},
        {"header cut", [](auto& b) { b.resize(14); }, "chunk header at byte 8: cut short"},
        {"chunk size past the end", [](auto& b) { PutU32(b, kXyziAt + 4, 0x7fffffff); },
         "chunk XYZI at byte 44: its content size 2147483647 runs past the end"},
        {"children past the end", [](auto& b) { PutU32(b, kSizeAt + 8, 5000); },
         "chunk SIZE at byte 20: its children size 5000 runs past the end"},
        {"zero side", [](auto& b) { PutU32(b, kSizeAt + 12, 0); },
         "chunk SIZE at byte 20: absurd dimensions 0 x 2 x 2"},
        {"huge side", [](auto& b) { PutU32(b, kSizeAt + 20, 100000); },
         "chunk SIZE at byte 20: absurd dimensions 2 x 2 x 100000"},
        {"negative side", [](auto& b) { PutU32(b, kSizeAt + 16, uint32_t(-3)); },
         "chunk SIZE at byte 20: absurd dimensions 2 x -3 x 2"},
        {"more voxels than the size allows",
         [](auto& b) {
             // XYZI keeps its 8 voxels, so the count is at fault before any single position is
             // looked at.
             PutU32(b, kSizeAt + 12, 1), PutU32(b, kSizeAt + 16, 1), PutU32(b, kSizeAt + 20, 1);
         },
         "chunk XYZI at byte 44: 8 voxels, more than its size 1 x 1 x 1 allows"},
        {"count past the chunk", [](auto& b) { PutU32(b, kXyziAt + 12, 9); },
         "chunk XYZI at byte 44: truncated: 9 voxels declared, room for 8"},
        {"voxel outside", [](auto& b) { b[kXyziAt + 16 + 4 * 3 + 1] = 7; },
         "chunk XYZI at byte 44: voxel 3 at (1, 7, 0) lies outside its size (byte 72)"},
        {"no voxels", [](auto& b) { PutU32(b, kXyziAt + 12, 0); },
         "chunk MAIN at byte 8: no voxels"},
        {"only index 0",
         [](auto& b) {
             // Clears the colour byte of all 8 voxels; a single one would just be dropped, but a
             // model left with none is an error.
             for (int k = 0; k < 8; ++k) b[kXyziAt + 16 + size_t(k) * 4 + 3] = 0;
         },
         "chunk XYZI at byte 44: every voxel uses colour index 0"},
        {"XYZI first",
         [](auto& b) { std::memcpy(&b[kSizeAt], "XYZJ", 4), std::memcpy(&b[kXyziAt], "XYZI", 4); },
         "chunk XYZI at byte 44: XYZI without a SIZE before it"},
        {"no MAIN", [](auto& b) { std::memcpy(&b[kMainAt], "MAIM", 4); },
         "chunk MAIM at byte 8: the first chunk must be MAIN"},
        {"short palette", [](auto& b) { PutU32(b, kXyziAt + 12 + 4 + 32 + 4, 1000); },
         "chunk RGBA at byte 92: palette of 1000 bytes, 1024 expected"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so damage does not add up.
        auto bytes = OneModelFile();
        c.spoil(bytes);
        const std::string error = ErrorOf(bytes);
        // rfind from position 0 tests only the beginning, leaving the rest of the message free.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// A file from raw chunks: one single-voxel model, then the given scene graph chunks.
std::vector<uint8_t> WithSceneGraph(
    const std::vector<std::pair<const char*, std::vector<int32_t>>>& nodes) {
    // Collected apart from the output, because MAIN's header needs the total size before the
    // children are written.
    std::vector<uint8_t> children;
    auto chunk = [&](const char* id, const std::vector<int32_t>& words) {
        // Copies the four id characters without the string's terminator.
        children.insert(children.end(), id, id + 4);
        std::vector<uint8_t> c;
        for (int32_t w : words)
            for (int i = 0; i < 4; ++i) c.push_back(uint8_t(uint32_t(w) >> (8 * i)));
        // The second number is the children size, zero here since these chunks have none.
        for (uint32_t v : {uint32_t(c.size()), 0u})
            for (int i = 0; i < 4; ++i) children.push_back(uint8_t(v >> (8 * i)));
        children.insert(children.end(), c.begin(), c.end());
    };
    chunk("SIZE", {1, 1, 1});
    // One voxel: the word's bytes are 0, 0, 0, 1 in file order, which means position (0, 0, 0) and
    // colour 1.
    chunk("XYZI", {1, 0x01000000});
    // SIZE takes 24 bytes and XYZI 20, so the first scene graph chunk begins at 20 + 44 = 64, the
    // byte named in the expected errors.
    for (const auto& [id, words] : nodes) chunk(id, words);
    std::vector<uint8_t> out = {'V', 'O', 'X', ' ', 150, 0, 0, 0, 'M', 'A', 'I', 'N', 0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(children.size()) >> (8 * i)));
    out.insert(out.end(), children.begin(), children.end());
    return out;
}

TEST(VoxFileTest, SceneGraphLoopsEndAndBadReferencesAreErrors) {
    // Transform 0 -> group 1 -> {transform 0 again, shape 2}: the walk must end.
    auto loop = WithSceneGraph(
        {{"nTRN", {0, 0, 1, -1, -1, 1, 0}}, {"nGRP", {1, 0, 2, 0, 2}}, {"nSHP", {2, 0, 1, 0, 0}}});
    std::string error;
    auto f = ReadVoxFile(std::span<const uint8_t>(loop), &error);
    ASSERT_TRUE(f) << error;
    // One voxel shows that the model was neither lost nor counted again by the loop.
    EXPECT_EQ(f->VoxelCount(), 1u);

    // The shape names model 5, but the file has one model, numbered 0.
    auto badModel = WithSceneGraph({{"nSHP", {2, 0, 1, 5, 0}}});
    EXPECT_EQ(ErrorOf(badModel), "chunk nSHP at byte 64: shape node 2 names model 5 of 1");
    // The dictionary follows the 12-byte header and the 4-byte node id, so it lies at 64 + 16 =
    // 80. Its huge count must be refused, as the chunk has only a few words left.
    auto badDict = WithSceneGraph({{"nTRN", {0, 1000000, 1, -1, -1, 1, 0}}});
    EXPECT_EQ(ErrorOf(badDict),
              "chunk nTRN at byte 64: dictionary at byte 80 claims 1000000 entries");
    // The group claims 3 children but only one word, the 7, follows the count.
    auto cutShort = WithSceneGraph({{"nGRP", {1, 0, 3, 7}}});
    EXPECT_EQ(ErrorOf(cutShort), "chunk nGRP at byte 64: node 1 claims 3 entries");
}

TEST(VoxFileTest, A256CubedModelIsAccepted) {
    VoxFile f;
    testing::FillTestPalette(f);
    // Voxel coordinates take one byte each, 0 to 255, so 256 is the longest side a model can fill.
    f.models.push_back(testing::BallShell(256, 2, 1));
    std::string error;
    auto back = ReadVoxFile(std::span<const uint8_t>(EncodeVoxFile(f)), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->models[0].size, glm::ivec3(256));
    EXPECT_EQ(back->VoxelCount(), f.VoxelCount());
}

}  // namespace
}  // namespace game
