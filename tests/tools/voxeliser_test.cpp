/*
 * Checks how shape script text turns into marbles: which filled points stay in the shell, how
 * later shapes override earlier ones, how copies, scale and ground height come out, and what
 * message a malformed script gives. Scripts are written inline. Those meant to succeed go through
 * Parse, then to VoxeliseSolid when a test needs the filled grid or to VoxeliseModel when it needs
 * the finished marbles; malformed ones go straight to ParseShapeScript so that its message can be
 * examined. The tests share no state and can run in any order.
 */
#include <algorithm>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "tests/tools/fixtures.h"
#include "tools/pipeline/shape_script.h"
#include "tools/pipeline/voxeliser.h"

namespace pipeline {
namespace {

// A failed parse is recorded but does not stop the test: the caller goes on with an empty script,
// so later failures in the same test may only follow from this one.
ShapeScript Parse(const std::string& text) {
    std::string err;
    auto s = ParseShapeScript(text, testing::SmallPalette(), &err);
    EXPECT_TRUE(s) << err;
    return s ? *s : ShapeScript{};
}

struct Cell {
    int x, y, z;
    // std::set needs this order, and it treats two cells as one entry only when all three
    // coordinates agree.
    bool operator<(const Cell& o) const { return std::tie(x, y, z) < std::tie(o.x, o.y, o.z); }
};

// Colour and part are dropped, since the shell rule is about position only.
std::set<Cell> Cells(const std::vector<Voxel>& v) {
    std::set<Cell> s;
    for (const auto& m : v) s.insert({m.cell.x, m.cell.y, m.cell.z});
    return s;
}

// A 5x5x5 block keeps its outer layer only: 125 - 27.
TEST(Voxeliser, SolidBlockKeepsOnlyItsOuterLayer) {
    // A size of 4.2 around 0 reaches 2.1 each way, so the points -2 to 2 are inside, five per
    // axis, and none lies exactly on the surface.
    auto shell = ShellOf(VoxeliseSolid(Parse("model M\npart A\nadd box c=red at=0,0,0 size=4.2,4.2,4.2\n")));
    EXPECT_EQ(shell.size(), 98u);
    for (const auto& v : shell) {
        // The largest absolute coordinate tells the layer: (2,0,-1) gives 2 and is on a face,
        // (1,1,0) gives 1 and is inside.
        int m = std::max({std::abs(v.cell.x), std::abs(v.cell.y), std::abs(v.cell.z)});
        EXPECT_EQ(m, 2) << "inner cell kept";
    }
}

// For several shapes: a kept marble always touches the outside among its 26 neighbours, and a
// filled point that touches the outside is always kept.
class ShellRule : public ::testing::TestWithParam<const char*> {};

TEST_P(ShellRule, KeepsExactlyTheSolidPointsTouchingTheOutside) {
    auto grid = VoxeliseSolid(Parse(std::string("model M\npart A\n") + GetParam() + "\n"));
    auto shell = Cells(ShellOf(grid));
    ASSERT_FALSE(shell.empty());
    int solid = 0;
    // Leaving out the grid's border layer keeps the neighbour lookups at -1 and +1 within the
    // grid.
    for (int z = 1; z < grid.dims.z - 1; ++z)
        for (int y = 1; y < grid.dims.y - 1; ++y)
            for (int x = 1; x < grid.dims.x - 1; ++x) {
                if (!grid.Filled(x, y, z)) continue;
                ++solid;
                bool touches = false;
                // The offset 0,0,0 is visited too but changes nothing, as the point itself is
                // known to be filled.
                for (int dz = -1; dz <= 1; ++dz)
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            touches = touches || !grid.Filled(x + dx, y + dy, z + dz);
                // Shell cells are in model coordinates, so the grid's origin is added before
                // looking one up.
                Cell c{grid.origin.x + x, grid.origin.y + y, grid.origin.z + z};
                // One equality covers both directions: a missing outer point and a kept inner
                // point both fail.
                EXPECT_EQ(shell.count(c) == 1, touches) << c.x << "," << c.y << "," << c.z;
            }
    // A shell, not a solid: most of a large shape's inside is gone.
    EXPECT_LT(int(shell.size()), solid);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShellRule,
                         ::testing::Values("add sphere c=red at=0,0,0 r=6",
                                           "add ellipsoid c=red at=0,0,0 r=7,4,5",
                                           "add cyl c=red at=0,0,0 r=5 h=9 axis=x round=1",
                                           "add torus c=red at=0,0,0 R=6 r=2.5 axis=z",
                                           "add box c=red at=0,0,0 size=9,7,5 round=2 rot=20,30,0"),
                         [](const auto& info) {  // the shape's word: "add sphere ..." is "sphere"
                             // Test names must be unique within a suite, so a second entry with
                             // the same shape word would need another naming scheme.
                             std::string script = info.param;
                             size_t from = script.find(' ') + 1;
                             return script.substr(from, script.find(' ', from) - from);
                         });

// A closed room inside a block is not outside: its walls are not kept.
TEST(Voxeliser, EnclosedCavityCountsAsSolid) {
    // The block fills -6 to 6 and the room empties -2 to 2. If the room counted as outside, its
    // walls would be kept with a largest coordinate of 3.
    auto script = Parse(
        "model M\npart A\nadd box c=red at=0,0,0 size=12.2,12.2,12.2\ncut box at=0,0,0 size=4.2,4.2,4.2\n");
    auto shell = ShellOf(VoxeliseSolid(script));
    for (const auto& v : shell)
        EXPECT_EQ(std::max({std::abs(v.cell.x), std::abs(v.cell.y), std::abs(v.cell.z)}), 6);
}

TEST(Voxeliser, LaterShapesWinPaintRecoloursCutEmpties) {
    // Along x, red fills -4 to 4, blue takes 2 to 4, green paint covers -4 to -2 and the cut
    // removes only 0, which leaves -1 and 1 red.
    auto script = Parse(
        "model M\nparts Low High\n"
        "part Low\nadd box c=red at=0,0,0 size=8.2,2.2,2.2\n"
        "part High\nadd box c=blue at=3,0,0 size=2.2,2.2,2.2\n"
        "paint box c=green at=-3,0,0 size=2.2,2.2,2.2\n"
        "cut box at=0,0,0 size=0.5,5,5\n");
    auto grid = VoxeliseSolid(script);
    // Reads the colour and part at (x, 0, 0); subtracting the origin from a model coordinate gives
    // the grid index, hence the bare -origin for y and z.
    auto at = [&](int x) {
        int i = grid.Index(x - grid.origin.x, -grid.origin.y, -grid.origin.z);
        return std::pair{grid.colour[size_t(i)], grid.part[size_t(i)]};
    };
    EXPECT_EQ(at(3), (std::pair{2, 1}));   // blue, the later part
    // The paint line stands under High, yet the part stays 0: painting changes the colour and not
    // the owner.
    EXPECT_EQ(at(-3), (std::pair{3, 0}));  // painted green, still the first part
    EXPECT_EQ(at(0).first, -1);           // cut away
    EXPECT_EQ(at(-1), (std::pair{1, 0}));  // untouched red
}

TEST(Voxeliser, MirrorAndRepeatMakeCopies) {
    auto script = Parse("model M\npart A\nadd sphere c=red at=5,0,0 r=1.5 repeat=3,0,6,0 mirror=x\n");
    // Three repeats, each with its mirror image, make six shapes.
    EXPECT_EQ(script.shapes.size(), 6u);
    auto marbles = VoxeliseModel(script);
    std::map<int, int> perSide;
    // The spheres span x from 3.5 to 6.5 and the mirrored ones the negative of that, so no marble
    // at 0 is miscounted as left.
    for (const auto& v : marbles) ++perSide[v.cell.x > 0 ? 1 : -1];
    EXPECT_EQ(perSide[1], perSide[-1]);
    // The model stands on the ground.
    int lowest = 1 << 30;
    for (const auto& v : marbles) lowest = std::min(lowest, v.cell.y);
    EXPECT_EQ(lowest, 0);
}

TEST(Voxeliser, ScaleGrowsWhatFollows) {
    auto small = VoxeliseModel(Parse("model M\npart A\nadd sphere c=red at=0,5,0 r=4\n"));
    auto big = VoxeliseModel(Parse("model M\nscale 2\npart A\nadd sphere c=red at=0,5,0 r=4\n"));
    // A shell grows with the surface, so doubling the size gives about four times the marbles;
    // three leaves room for grid rounding.
    EXPECT_GT(big.size(), 3 * small.size());
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct BadScript {
    const char* name;
    const char* text;
    const char* message;
};

class ShapeScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(ShapeScriptErrors, NamesTheLineAndTheProblem) {
    std::string err;
    auto s = ParseShapeScript(GetParam().text, testing::SmallPalette(), &err);
    EXPECT_FALSE(s);
    // The table holds only a telling fragment of the message, so other wording can change without
    // breaking a row. Where a row gives a line number, it counts from 1.
    EXPECT_NE(err.find(GetParam().message), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShapeScriptErrors,
    ::testing::Values(BadScript{"NoModel", "part A\nadd sphere c=red at=0,0,0 r=1\n", "no model"},
                      BadScript{"ShapeBeforeAPart", "model M\nadd sphere c=red at=0,0,0 r=1\n", "line 2: shape before the first part"},
                      BadScript{"UnknownShape", "model M\npart A\nadd blob c=red at=0,0,0\n", "line 3: unknown shape"},
                      BadScript{"NoColour", "model M\npart A\nadd sphere at=0,0,0 r=1\n", "missing c="},
                      BadScript{"ColourZero", "model M\npart A\nadd sphere c=Base at=0,0,0 r=1\n", "colour 0"},
                      BadScript{"UnknownColour", "model M\npart A\nadd sphere c=teal at=0,0,0 r=1\n", "unknown colour"},
                      BadScript{"TwoCoordinates", "model M\npart A\nadd sphere c=red at=0,0 r=1\n", "at= needs 3"},
                      BadScript{"UnexpectedKey", "model M\npart A\nadd sphere c=red at=0,0,0 r=1 wobble=2\n", "unexpected key"},
                      BadScript{"NegativeRadius", "model M\npart A\nadd sphere c=red at=0,0,0 r=-1\n", "positive"},
                      BadScript{"FractionalRepeat", "model M\npart A\nadd sphere c=red at=0,0,0 r=1 repeat=0.5,1,0,0\n", "repeat="},
                      BadScript{"PartNamedTwice", "model M\nparts A A\n", "named twice"},
                      BadScript{"NoParts", "model M\n", "no parts"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pipeline
