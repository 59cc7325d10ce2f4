#include "game/model/marble_preparation.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(ParseColourNumber, ReadsTheNumberWrittenInTheMaterialName) {
    struct Case {
        const char* name;
        int current;
        int expected;  // -2: an error
    };
    const Case cases[] = {
        {"M12_Red", -1, 12},  // two digits at positions 1 and 2
        {"M07", -1, 7},       // "07" is a two-character number
        {"M7_Blue", -1, 7},   // the two-character read fails on "_", the single digit gives 7
        {"x5", -1, 5},        // too short for two characters: the single digit
        {"M7", -1, 7},
        {"M3x", 4, 4},        // a marble that already has a number keeps it
        {"Mab", 4, 4},
        {"Mab", -1, -2},      // no digit at position 1
        {"M", -1, -2},
        {"", -1, -2},
        {"M-5", -1, -2},      // a sign is not a digit
        {" 12", -1, 12},
        {"A99Z", -1, 99},
    };
    for (const Case& c : cases) {
        std::string error;
        auto n = ParseColourNumber(c.name, c.current, &error);
        if (c.expected == -2) {
            EXPECT_FALSE(n) << c.name;
            EXPECT_FALSE(error.empty()) << c.name;
        } else {
            ASSERT_TRUE(n) << c.name;
            EXPECT_EQ(*n, c.expected) << c.name;
        }
    }
}

TEST(IsExactlyHalfTurn, OnlyExactlyOneEightyDegrees) {
    EXPECT_TRUE(IsExactlyHalfTurn(180.0f));
    EXPECT_TRUE(IsExactlyHalfTurn(-180.0f));
    EXPECT_TRUE(IsExactlyHalfTurn(540.0f));
    EXPECT_FALSE(IsExactlyHalfTurn(179.9f));
    EXPECT_FALSE(IsExactlyHalfTurn(180.1f));
    EXPECT_FALSE(IsExactlyHalfTurn(0.0f));
}

struct Marble {
    glm::vec3 p;
    int tag;
};

std::vector<int> Order(std::vector<Marble> m, float yaw, bool setY = false) {
    auto pos = [](const Marble& x) { return x.p; };
    if (setY)
        SetY(m, pos);
    else
        SetPostion(m, yaw, pos);
    std::vector<int> tags;
    for (auto& x : m) tags.push_back(x.tag);
    return tags;
}

// Distinct in every coordinate pair the orderings compare, so each has one answer.
const std::vector<Marble> kMarbles = {
    {{0, 1, 0}, 0}, {{1, 0, 0}, 1}, {{0, 0, 1}, 2}, {{1, 0, 1}, 3}, {{0, 1, 1}, 4},
};

TEST(MarbleOrdering, HalfTurnedParentSortsByHeightThenDepthDescendingThenX) {
    // y asc; at equal y, z desc; then x asc.
    EXPECT_EQ(Order(kMarbles, 180.0f), (std::vector<int>{2, 3, 1, 4, 0}));
}

TEST(MarbleOrdering, OtherParentsSortByDepthThenXDescending) {
    // z asc; at equal z, x desc; height not compared.
    auto order = Order(kMarbles, 179.9f);
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[0], 1);  // z 0, x 1
    // Marbles 0 (0,1,0): z 0, x 0 -> second; 2 and 4 tie (z 1, x 0) after 3 (z 1, x 1).
    EXPECT_EQ(order[1], 0);
    EXPECT_EQ(order[2], 3);
    EXPECT_TRUE((order[3] == 2 && order[4] == 4) || (order[3] == 4 && order[4] == 2));
    EXPECT_EQ(Order(kMarbles, 0.0f), order);
}

TEST(MarbleOrdering, SetYSortsByHeightThenDepthThenXDescending) {
    EXPECT_EQ(Order(kMarbles, 0.0f, true), (std::vector<int>{1, 3, 2, 0, 4}));
}

}  // namespace
}  // namespace game
