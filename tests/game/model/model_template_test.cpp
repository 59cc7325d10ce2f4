/*
 * Checks how a raw model becomes a template and how a template is written to JSON and read back.
 * Raw input comes in two shapes: a flat list of parts, built by Part and Sample, and a tree of
 * nodes, built by Node and Marble. The JSON tests start from the template made of Sample and then
 * alter its fields, its document or its text. Two readers are held against each other:
 * TemplateFromText takes text, TemplateFromTree a document already parsed.
 */
#include "game/model/model_template.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/document.h"
#include "tests/game/model/template_tree_reader.h"

namespace game {
namespace {

using test::TemplateFromTree;

// The part sits on the y axis, so only its height can decide its place in the list.
RawPart Part(const std::string& name, float y, std::vector<RawMarble> marbles) {
    RawPart p;
    p.name = name;
    p.localPosition = {0.0f, y, 0.0f};
    p.marbles = std::move(marbles);
    return p;
}

RawModel Sample() {
    RawModel raw;
    raw.type = "Car";
    raw.vecScale = {2, 2, 2};
    raw.positionMarkers = {{0, 3, 0}, {1, 3, 0}};
    // Authored top part first: numbering follows authoring, the list follows height.
    raw.parts.push_back(Part("Roof", 0.3f, {{{0, 0, 0}, "M04_Roof"}}));
    // The marble at z 1 is given first on purpose, so that the sorted result differs from the
    // input order.
    raw.parts.push_back(Part("Wheels", 0.0f, {{{0, 0, 1}, "M12_Tyre"}, {{0, 0, 0}, "M7_Hub"}}));
    raw.parts.push_back(Part("Empty", 0.1f, {}));  // no marbles: not a part
    raw.parts.push_back(Part("Body", 0.1f, {{{0.1f, 0, 0}, "M02"}, {{0.2f, 0, 0}, "M02"}}));
    return raw;
}

TEST(PrepareTemplate, NumbersPartsInAuthoringOrderAndListsThemLowestFirst) {
    std::string error;
    auto t = PrepareTemplate(Sample(), &error);
    ASSERT_TRUE(t) << error;
    // Four raw parts give three, since the one without marbles is dropped. It takes no number
    // either: Body is fourth in the input and still gets typePart 2.
    ASSERT_EQ(t->parts.size(), 3u);
    EXPECT_EQ(t->parts[0].name, "Wheels");
    EXPECT_EQ(t->parts[0].typePart, 1);
    EXPECT_EQ(t->parts[1].name, "Body");
    EXPECT_EQ(t->parts[1].typePart, 2);
    EXPECT_EQ(t->parts[2].name, "Roof");
    EXPECT_EQ(t->parts[2].typePart, 0);
    // The types come in list order, by height, and not sorted by number.
    EXPECT_EQ(t->PartTypes(), (std::vector<int>{1, 2, 0}));
    EXPECT_FLOAT_EQ(t->parts[1].resetVector3.y, 0.1f);
    // Ordering B (parent not half turned): smaller z first.
    EXPECT_EQ(t->parts[0].marbles[0].Number, 7);
    // The number is read from the digits after the M, and what follows the underscore plays no
    // part: "M12_Tyre" gives 12 and "M7_Hub" gives 7.
    EXPECT_EQ(t->parts[0].marbles[1].Number, 12);
    // Larger x first at equal z.
    EXPECT_FLOAT_EQ(t->parts[1].marbles[0].localPosition.x, 0.2f);
    EXPECT_EQ(t->MarbleCount(), 5);
    // Each colour is listed once, in ascending order: Body's two M02 marbles add a single 2.
    EXPECT_EQ(t->ColourNumbers(), (std::vector<int>{2, 4, 7, 12}));
}

TEST(PrepareTemplate, HalfTurnedParentSwitchesTheMarbleOrdering) {
    auto raw = Sample();
    // The two marbles differ in both directions, so each ordering picks another one as first. M01
    // is higher (y 0.1 against 0) and M02 is deeper (z 5 against 0): lower y first puts 2 in
    // front, smaller z first puts 1 in front.
    raw.parts[1].marbles = {{{0, 0.1f, 0}, "M01"}, {{0, 0, 5}, "M02"}};
    raw.parentYawDegrees = 180.0f;  // ordering A: height first
    // Raw part 1 is Wheels, which is the lowest part and therefore comes out as part 0.
    EXPECT_EQ(PrepareTemplate(raw)->parts[0].marbles[0].Number, 2);
    // A tenth of a degree short of the half turn already selects the other ordering, so the test
    // for it has to be narrow.
    raw.parentYawDegrees = 179.9f;  // ordering B: depth first
    EXPECT_EQ(PrepareTemplate(raw)->parts[0].marbles[0].Number, 1);
}

TEST(PrepareTemplate, UnreadableMaterialNameFailsWithTheName) {
    auto raw = Sample();
    raw.parts[0].marbles[0].materialName = "Mxx";
    std::string error;
    EXPECT_FALSE(PrepareTemplate(raw, &error));
    EXPECT_NE(error.find("Mxx"), std::string::npos);
}

TEST(PrepareTemplate, MoreThanAHundredPartsFail) {
    RawModel raw = Sample();
    raw.parts.clear();
    // With 101 parts the model is refused, and after one is taken away the remaining 100 pass, so
    // the limit itself is allowed. That fits the JSON reader, which refuses typePart 100: a
    // hundred parts are numbered 0 to 99.
    for (int i = 0; i < 101; ++i) raw.parts.push_back(Part("P" + std::to_string(i), 0.0f, {{{0, 0, 0}, "M01"}}));
    std::string error;
    EXPECT_FALSE(PrepareTemplate(raw, &error));
    raw.parts.pop_back();
    EXPECT_TRUE(PrepareTemplate(raw, &error));
}

RawNode Marble(const char* material, glm::vec3 p = {0, 0, 0}) {
    RawNode n;
    n.materialName = material;
    n.localPosition = p;
    return n;
}
// The yaw turns the node's children about y and does not move the node itself.
RawNode Node(const char* name, glm::vec3 p, std::vector<RawNode> children, float yaw = 0) {
    RawNode n;
    n.name = name;
    n.localPosition = p;
    n.yawDegrees = yaw;
    n.children = std::move(children);
    return n;
}

TEST(PrepareTemplate, FindsPartsInGroupsAsTheSceneWalkDoes) {
    // Every child of a part is a marble, also one that has children of its own.
    RawNode knob = Node("Knob", {0, 0, 0}, {Marble("M04")});
    // The knob counts as one marble with its own number 5. Its child M04 must not show up as a
    // third marble or as a part.
    knob.materialName = "M05";
    RawHierarchy h;
    h.type = "Train";
    h.positionMarkers = {{0, 1, 0}};
    h.root.children = {
        Node("Lonely", {0, 0, 0}, {}),  // no children: skipped
        // A group whose children with children are parts; its later childless child is skipped.
        Node("Group", {0, 0.2f, 0},
             {Node("Left", {1, 0, 0}, {Marble("M01")}), Marble("M09"), Node("Right", {-1, 0, 0}, {Marble("M02")})},
             90.0f),
        // First child has no children: the node itself is a part, the rest are its marbles.
        Node("Cab", {0, 0.1f, 0}, {Marble("M03"), knob}),
    };
    std::string error;
    auto t = PrepareTemplate(h, &error);
    ASSERT_TRUE(t) << error;
    ASSERT_EQ(t->parts.size(), 3u);
    EXPECT_EQ(t->parts[0].name, "Cab");
    // Numbers follow the walk through the tree, where Left and Right come before Cab, while the
    // list follows height: Cab at 0.1 is below the group at 0.2.
    EXPECT_EQ(t->parts[0].typePart, 2);
    EXPECT_EQ(t->parts[0].marbles.size(), 2u);
    // The sum 3 + 5 holds in whichever order the two marbles are listed.
    EXPECT_EQ(t->parts[0].marbles[0].Number + t->parts[0].marbles[1].Number, 8);
    EXPECT_EQ(t->parts[1].typePart + t->parts[2].typePart, 1);  // Left 0 and Right 1, both at 0.2
    // Positions fold the group's turn in: x 1 turned 90 degrees about y lands on z -1.
    const TemplatePart& left = t->parts[1].name == "Left" ? t->parts[1] : t->parts[2];
    // Left's own offset is (1, 0, 0) and the height 0.2 comes from the group. The comparisons
    // allow a small error because the turn goes through sine and cosine, which do not give exact
    // zeros.
    EXPECT_NEAR(left.resetVector3.x, 0.0f, 1e-6);
    EXPECT_NEAR(left.resetVector3.y, 0.2f, 1e-6);
    EXPECT_NEAR(left.resetVector3.z, -1.0f, 1e-6);
}

TEST(TemplateJson, RoundTripsExactly) {
    auto t = PrepareTemplate(Sample());
    ASSERT_TRUE(t);
    // None of these values has an exact binary form, and a third has no short decimal either. The
    // comparison below uses plain equality, so the text must carry enough digits to bring back the
    // very same float.
    t->parts[0].marbles[0].localPosition = {0.1f, -0.35f, 1.0f / 3.0f};
    std::string text = TemplateToJson(*t).dump();
    // Widened to double, the float 0.1 would print as 0.10000000149011612; the comma right after
    // 0.1 rules that out.
    EXPECT_NE(text.find("0.1,"), std::string::npos);  // short numbers, not double noise
    std::string error;
    auto back = TemplateFromText(text, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->type, "Car");
    EXPECT_EQ(back->vecScale, t->vecScale);
    EXPECT_EQ(back->positionMarkers, t->positionMarkers);
    ASSERT_EQ(back->parts.size(), t->parts.size());
    for (size_t i = 0; i < t->parts.size(); ++i) {
        EXPECT_EQ(back->parts[i].name, t->parts[i].name);
        EXPECT_EQ(back->parts[i].typePart, t->parts[i].typePart);
        EXPECT_EQ(back->parts[i].resetVector3, t->parts[i].resetVector3);
        ASSERT_EQ(back->parts[i].marbles.size(), t->parts[i].marbles.size());
        for (size_t m = 0; m < t->parts[i].marbles.size(); ++m) {
            EXPECT_EQ(back->parts[i].marbles[m].localPosition, t->parts[i].marbles[m].localPosition);
            EXPECT_EQ(back->parts[i].marbles[m].Number, t->parts[i].marbles[m].Number);
        }
    }
}

TEST(TemplateJson, RejectsBadShapesWithAReason) {
    const std::string good = TemplateToJson(*PrepareTemplate(Sample())).dump();
    // Each case parses a new copy of the good document and breaks one thing in it, so a refusal
    // can be put down to that change alone.
    auto mutate = [&](auto fn) {
        auto j = nlohmann::json::parse(good);
        fn(j);
        return j;
    };
    // The library writes NaN as null when it dumps a document. The tree reader therefore meets a
    // real NaN, while the text reader meets a null in the same place.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        nlohmann::json doc;
    };
    // The marbles form one flat list with four values each, x, y, z and number. Index 1 is thus
    // the first marble's y and index 3 its number, and one extra value breaks the grouping.
    const Case cases[] = {
        {"not an object", nlohmann::json::array()},
        {"format", mutate([](auto& j) { j["format"] = 2; })},
        {"no type", mutate([](auto& j) { j.erase("type"); })},
        {"scale of 2", mutate([](auto& j) { j["vecScale"] = {1, 2}; })},
        {"scale text", mutate([](auto& j) { j["vecScale"][0] = "x"; })},
        {"radius 0", mutate([](auto& j) { j["marbleRadius"] = 0; })},
        {"radius NaN", mutate([&](auto& j) { j["marbleRadius"] = nan; })},
        {"no markers", mutate([](auto& j) { j["positionMarkers"] = nlohmann::json::array(); })},
        {"no parts", mutate([](auto& j) { j["parts"] = nlohmann::json::array(); })},
        {"part not object", mutate([](auto& j) { j["parts"][0] = 3; })},
        {"typePart negative", mutate([](auto& j) { j["parts"][0]["typePart"] = -1; })},
        {"typePart 100", mutate([](auto& j) { j["parts"][0]["typePart"] = 100; })},
        {"typePart twice", mutate([](auto& j) { j["parts"][1]["typePart"] = j["parts"][0]["typePart"]; })},
        {"marbles not x4", mutate([](auto& j) { j["parts"][0]["marbles"].push_back(1); })},
        {"marbles empty", mutate([](auto& j) { j["parts"][0]["marbles"] = nlohmann::json::array(); })},
        {"marble NaN", mutate([&](auto& j) { j["parts"][0]["marbles"][1] = nan; })},
        {"marble huge", mutate([](auto& j) { j["parts"][0]["marbles"][1] = 1e30; })},
        {"number fraction", mutate([](auto& j) { j["parts"][0]["marbles"][3] = 1.5; })},
        {"number negative", mutate([](auto& j) { j["parts"][0]["marbles"][3] = -1; })},
        {"reset short", mutate([](auto& j) { j["parts"][0]["resetVector3"] = {0, 0}; })},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(TemplateFromTree(c.doc, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        // Cleared so that the message from the tree reader cannot pass for one from the text
        // reader.
        error.clear();
        EXPECT_FALSE(TemplateFromText(c.doc.dump(), &error)) << c.what << " as text";
        EXPECT_FALSE(error.empty()) << c.what << " as text";
    }
    std::string error;
    EXPECT_FALSE(TemplateFromText("{\"format\":1,", &error));
    EXPECT_FALSE(error.empty());
    // The unaltered text has to pass, or the refusals above would prove nothing about the changes.
    EXPECT_TRUE(TemplateFromText(good, &error)) << error;
}

TEST(TemplateJson, TextReaderAgreesWithTheTreeReader) {
    auto t = PrepareTemplate(Sample());
    ASSERT_TRUE(t);
    // The name holds a quote, which must be escaped, a letter outside ASCII and a character above
    // U+FFFF.
    t->parts[0].name = "R\u00f6\"of\" \U0001F600";
    auto j = TemplateToJson(*t);
    // Unknown fields are to be skipped whole, including nested lists, objects and null, without
    // losing the place in the text.
    j["comment"] = {{"nested", {1, 2, {{"deep", nullptr}}}}, {"flag", true}};
    j["parts"][0]["extra"] = "ignored";
    for (const std::string& text : {j.dump(), j.dump(2), j.dump(-1, ' ', true)}) {
        std::string error;
        auto fromText = TemplateFromText(text, &error);
        ASSERT_TRUE(fromText) << error;
        auto fromTree = TemplateFromTree(nlohmann::json::parse(text));
        ASSERT_TRUE(fromTree);
        EXPECT_EQ(TemplateToJson(*fromText).dump(), TemplateToJson(*fromTree).dump());
        EXPECT_EQ(fromText->parts[0].name, t->parts[0].name);
    }
}

TEST(TemplateJson, ARepeatedKeyAnywhereIsRefusedWhateverItsValues) {
    const nlohmann::json good = TemplateToJson(*PrepareTemplate(Sample()));
    const std::string part = good["parts"][0].dump();
    const std::string marbles = good["parts"][0]["marbles"].dump();
    // The second "marbles" is the same list, a good other list, or a broken one: a tree would
    // keep the last, so each text would mean something else to it than to a reader of the text.
    const std::string repeats[] = {
        R"("marbles":)" + marbles,
        R"("marbles":[0,0,0,1])",
        R"("marbles":[0,0,0,-1])",
    };
    for (const std::string& repeat : repeats) {
        nlohmann::json doc = good;
        std::string text = doc.dump();
        // The part's own dump can be found in the whole text because both are compact and list
        // their keys in the same order.
        const size_t at = text.find(part);
        ASSERT_NE(at, std::string::npos);
        // The last character of the part is its closing brace, so the repeat lands inside that
        // object, after its other fields.
        text.insert(at + part.size() - 1, "," + repeat);
        std::string error;
        EXPECT_TRUE(engine::HasRepeatedKey(text)) << repeat;
        EXPECT_FALSE(TemplateFromText(text, &error)) << repeat;
        EXPECT_NE(error.find("the field \"marbles\" is given twice"), std::string::npos) << error;
    }
    // Unknown fields are skipped, but not their repeats either.
    std::string text = good.dump();
    // Here the insertion goes before the closing brace of the whole document.
    text.insert(text.size() - 1, R"(,"note":{"a":1,"a":2})");
    std::string error;
    EXPECT_TRUE(engine::HasRepeatedKey(text));
    EXPECT_FALSE(TemplateFromText(text, &error));
    // The same key in different objects is no repeat.
    EXPECT_FALSE(engine::HasRepeatedKey(good.dump()));
    // Each part has its own "name" and "marbles", so a check that ignored object borders would
    // refuse even this text.
    EXPECT_TRUE(TemplateFromText(good.dump(), &error)) << error;
}

TEST(TemplateJson, TextReaderRefusesWhatIsNotJson) {
    const std::string good = TemplateToJson(*PrepareTemplate(Sample())).dump();
    // The texts are broken in their syntax or encoding, or nested very deeply. The one with a
    // leading zero replaces the first 12 characters, {"format":1, by a head with 01 and keeps the
    // rest.
    const std::string cases[] = {
        good + "x",
        good.substr(0, good.size() / 2),
        "{\"format\":01," + good.substr(12),
        "{\"format\":1.,\"type\":\"Car\"}",
        "{\"format\":+1}",
        "{\"format\":1,\"x\":" + std::string(200, '[') + std::string(200, ']') + "}",
        "{\"format\":1,\"type\":\"C\\x\"}",
        "{\"format\":1,\"type\":\"\\ud800\"}",
        // Bytes that are not UTF-8, which a JSON reader refuses too: a lone continuation byte,
        // a cut sequence, an overlong form, a surrogate, a code point above U+10FFFF.
        "{\"format\":1,\"type\":\"Car\x80\"}",
        "{\"format\":1,\"type\":\"Car\xC3\"}",
        "{\"format\":1,\"type\":\"\xC0\xAF\"}",
        "{\"format\":1,\"type\":\"\xED\xA0\x80\"}",
        "{\"format\":1,\"type\":\"\xF4\x90\x80\x80\"}",
        "{\"format\":1,\"x\":tru}",
        "{\"format\":1,}",
        "",
    };
    for (const std::string& text : cases) {
        std::string error;
        EXPECT_FALSE(TemplateFromText(text, &error)) << text.substr(0, 60);
        // A refusal without a message counts as a failure too, even for the empty text.
        EXPECT_FALSE(error.empty()) << text.substr(0, 60);
    }
}

}  // namespace
}  // namespace game
