/*
 * Checks that CheckTemplate accepts a sound template and names the fault in a spoiled one.
 * SoundTemplate builds the good case, and each row of the table changes a fresh copy in one way
 * and gives text that must occur in a reported fault. A final test covers the optional content
 * limits. When SoundTemplate changes, the rows that index its parts and marbles have to be checked
 * against it.
 */
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "tools/pipeline/template_check.h"

namespace pipeline {
namespace {

// Marbles may use 1 to 5: 0 is refused as uncoloured, and 6 is the first number beyond the
// palette.
constexpr int kPaletteSize = 6;

// Three parts, each a 3x3 sheet of marbles, stacked with room between them.
game::ModelTemplate SoundTemplate() {
    game::ModelTemplate t;
    t.type = "Car";
    t.positionMarkers = {{0, 2, 0}, {1, 2, 0}, {-1, 2, 0}};
    for (int p = 0; p < 3; ++p) {
        game::TemplatePart part;
        part.name = "Part" + std::to_string(p);
        part.typePart = p;
        // Rest heights 0, 0.1 and 0.2 rise from part to part and stay under 0.5, as the order and
        // height checks require.
        part.resetVector3 = {0, 0.1f * p, 0};
        // The sheets lie at y 0, 0.4 and 0.8 with marbles 0.1 apart, so none overlap or are
        // buried. The colour stays within 1 to 5: p = 2, x = 2, z = 2 gives 1 + 6 % 5 = 2.
        for (int z = 0; z < 3; ++z)
            for (int x = 0; x < 3; ++x)
                part.marbles.push_back({glm::vec3(0.1f * x, 0.4f * p, 0.1f * z), 1 + (x + z + p) % 5});
        t.parts.push_back(part);
    }
    return t;
}

TEST(TemplateCheck, SoundTemplateHasNoFaults) {
    auto faults = CheckTemplate(SoundTemplate(), kPaletteSize, nullptr);
    // gtest evaluates the message only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(faults.empty()) << faults.front();
}

struct Fault {
    const char* name;
    std::function<void(game::ModelTemplate&)> spoil;
    const char* expect;
};

class TemplateFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(TemplateFaults, AreReported) {
    auto t = SoundTemplate();
    GetParam().spoil(t);
    auto faults = CheckTemplate(t, kPaletteSize, nullptr);
    bool found = false;
    // One change may cause several faults, so it is enough that one of them has the expected text.
    for (const auto& f : faults) found = found || f.find(GetParam().expect) != std::string::npos;
    EXPECT_TRUE(found) << "expected '" << GetParam().expect << "', got " << faults.size() << " fault(s)"
                       << (faults.empty() ? "" : ": " + faults.front());
}

// Several rows sit right on a limit: a rest height of 0.5 is just outside [0, 0.5), and part id
// 100 is one too many because ids count from 0. The overlapping marble at x 0.13 is only 0.03 from
// the one at 0.1. The last lambda turns each row's name into the test name, so names must be
// unique and use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, TemplateFaults,
    ::testing::Values(
        Fault{"PartsOutOfOrder", [](auto& t) { std::swap(t.parts[0], t.parts[2]); }, "not above the part before it"},
        Fault{"EqualRestHeights", [](auto& t) { t.parts[1].resetVector3.y = t.parts[0].resetVector3.y; },
              "not above the part before it"},
        Fault{"RestAtLiftHeight", [](auto& t) { t.parts[2].resetVector3.y = 0.5f; }, "not in [0, 0.5)"},
        Fault{"RepeatedPartId", [](auto& t) { t.parts[2].typePart = 0; }, "used twice"},
        Fault{"PartIdOutOfRange", [](auto& t) { t.parts[1].typePart = 100; }, "outside Part_1..Part_100"},
        Fault{"UncolouredTarget", [](auto& t) { t.parts[1].marbles[4].Number = 0; }, "colour number 0"},
        Fault{"ColourBeyondPalette", [](auto& t) { t.parts[0].marbles[0].Number = kPaletteSize; },
              "colour number 6"},
        Fault{"OverlappingMarbles",
              [](auto& t) { t.parts[0].marbles.push_back({glm::vec3(0.13f, 0, 0.1f), 1}); }, "overlapping"},
        Fault{"BuriedMarble",
              [](auto& t) {
                  // Fill the bottom part out into a 3x3x3 block: its centre cannot be seen.
                  for (int y = 1; y < 3; ++y)
                      for (int z = 0; z < 3; ++z)
                          for (int x = 0; x < 3; ++x)
                              t.parts[0].marbles.push_back({glm::vec3(0.1f * x, 0.1f * y, 0.1f * z), 2});
              },
              "no ray from outside can reach"},
        Fault{"EmptyPart", [](auto& t) { t.parts[1].marbles.clear(); }, "no marbles"},
        Fault{"TooFewMarkers", [](auto& t) { t.positionMarkers.resize(1); }, "position markers"},
        Fault{"PositionNotANumber", [](auto& t) { t.parts[2].marbles[0].localPosition.x = NAN; }, "not finite"},
        Fault{"NoName", [](auto& t) { t.type.clear(); }, "no type name"},
        Fault{"NoParts", [](auto& t) { t.parts.clear(); }, "no parts"}),
    [](const auto& info) { return std::string(info.param.name); });

// Passing null leaves out the content limits, so the same small template passes without them and
// fails with them.
TEST(TemplateCheck, ShippedLimitsApplyOnlyWhenAsked) {
    auto t = SoundTemplate();
    EXPECT_TRUE(CheckTemplate(t, kPaletteSize, nullptr).empty());
    ContentLimits limits;
    auto faults = CheckTemplate(t, kPaletteSize, &limits);
    // Three parts of nine marbles make 27, far below 600. Exactly one fault means the template
    // breaks no other default limit.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("marbles 27 outside 600..12000"), std::string::npos) << faults[0];
}

}  // namespace
}  // namespace pipeline
