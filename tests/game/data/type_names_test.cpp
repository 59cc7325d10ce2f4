/*
 * Pins the enum names and numbers that stored records and asset paths depend on. Names are
 * converted to values and back over the whole range, and a few numbers are fixed outright. Models
 * registered at run time go through the same two conversions as the built-in ones.
 */
#include <gtest/gtest.h>

#include "game/data/catalogue_paths.h"
#include "game/data/type_catergory.h"
#include "game/data/type_model.h"
#include "game/data/type_part.h"

namespace game {
namespace {

TEST(TypeNames, EveryValueNameRoundTrips) {
    for (int v = 0; v < int(TypeCatergory::None); ++v) {
        auto c = static_cast<TypeCatergory>(v);
        EXPECT_EQ(TypeCatergoryFromName(ToString(c)), c) << v;
    }
    for (int v = 0; v < int(TypeModel::None); ++v) {
        auto m = static_cast<TypeModel>(v);
        EXPECT_EQ(TypeModelFromName(ToString(m)), m) << v;
    }
    // Bounded by kTypePartCount because None is no end marker here: it equals 23, so a loop up to
    // it would stop after Part_23.
    for (int v = 0; v < kTypePartCount; ++v) EXPECT_EQ(TypePartFromName(ToString(TypePartFromIndex(v))), TypePartFromIndex(v));
    EXPECT_EQ(ToString(TypeModel::Armored_Vehicle), "Armored_Vehicle");
    // The numbers matter as well as the names, since the record loader accepts numeric keys.
    EXPECT_EQ(int(TypeModel::Car), 19);
    EXPECT_EQ(int(TypeCatergory::Vehicle), 4);
    EXPECT_FALSE(TypeModelFromName("None"));
    // Only the underscore spelling is a name; the spaced form is for display.
    EXPECT_FALSE(TypeCatergoryFromName("DC Comic"));
}

TEST(TypeNames, PartNoneSharesItsNumberWithPart24) {
    EXPECT_EQ(int(TypePart::None), 23);
    EXPECT_EQ(TypePart::None, TypePart::Part_24);
    EXPECT_EQ(ToString(TypePart::None), "Part_24");
    EXPECT_EQ(int(TypePart::Part_1), 0);
    EXPECT_EQ(int(TypePart::Part_100), 99);
    EXPECT_FALSE(TypePartFromName("None"));
    // Names run from Part_1 to Part_100, so this and the next line sit just outside; a leading
    // zero is refused too, giving each part one spelling.
    EXPECT_FALSE(TypePartFromName("Part_0"));
    EXPECT_FALSE(TypePartFromName("Part_101"));
    EXPECT_FALSE(TypePartFromName("Part_01"));
}

TEST(TypeNames, LabelsReplaceEveryUnderscoreAndPathsKeepThem) {
    EXPECT_EQ(CatergoryLabel(TypeCatergory::Rainbow_Friends), "Rainbow Friends");
    EXPECT_EQ(CatergoryLabel(TypeCatergory::Vehicle), "Vehicle");
    EXPECT_EQ(CataloguePaths::Config(TypeCatergory::DC_Comic), "Data/DC_Comic");
    EXPECT_EQ(CataloguePaths::ModelTemplate(TypeCatergory::Vehicle, TypeModel::Tank), "PrefabModel/Vehicle/Tank");
    EXPECT_EQ(CataloguePaths::ModelTemplate(TypeCatergory::Vehicle, TypeModel::Armored_Vehicle),
              "PrefabModel/Vehicle/Armored_Vehicle");
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(PlayerModelNamesTest, RegisteredNamesReadBothWaysAndKeepTheirValue) {
    const TypeModel a = RegisterPlayerModel("Lighthouse_Test");
    EXPECT_GE(int(a), kFirstPlayerModel);
    // Registering a name again returns the value it already has instead of taking a new one.
    EXPECT_EQ(RegisterPlayerModel("Lighthouse_Test"), a);
    EXPECT_EQ(ToString(a), "Lighthouse_Test");
    EXPECT_EQ(TypeModelFromName("Lighthouse_Test"), a);
    // A shipped model's name keeps its own value.
    EXPECT_EQ(RegisterPlayerModel("Car"), TypeModel::Car);
    // Looking a name up does not register it.
    EXPECT_FALSE(TypeModelFromName("Never_Registered_Name"));
    EXPECT_EQ(TypeCatergoryFromName("My_Models"), TypeCatergory::My_Models);
    EXPECT_EQ(CatergoryLabel(TypeCatergory::My_Models), "My Models");
}

}  // namespace
}  // namespace game
