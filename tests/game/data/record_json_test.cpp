/*
 * Checks that a record survives the trip to JSON text and back, and pins which input is tolerated
 * and which is refused. The trip starts from a record built out of enum order and compares whole
 * dumps, so a changed order fails as surely as a changed value. Hand-written texts then cover the
 * loader alone: gaps and unknown entries still give a record, while a value of the wrong JSON type
 * gives none and fills in an error.
 */
#include "game/data/record_json.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"

namespace game {
namespace {

// A record whose every dictionary is out of value order, so a sorted map would show.
DataCatergory Unsorted() {
    DataCatergory r;
    auto vehicle = std::make_shared<DataAllModel>();
    auto truck = std::make_shared<DataModel>();
    truck->IsPlay = true;
    truck->IsLock = true;
    auto p3 = std::make_shared<DataPartTheModel>();
    p3->SetDataPartTheModel({9, 2, 5}, true);
    truck->DataPartTheModel.Add(TypePart::Part_3, p3);
    // Part_1 goes in after Part_3 and stays at its defaults, so the order check and the
    // empty-entry case share one model.
    truck->DataPartTheModel.Add(TypePart::Part_1, std::make_shared<DataPartTheModel>());
    vehicle->DataAll.Add(TypeModel::Truck, truck);
    vehicle->DataAll.Add(TypeModel::Car, NewDataModel());
    r.Catergorys.Add(TypeCatergory::Vehicle, vehicle);
    r.Catergorys.Add(TypeCatergory::Rainbow_Friends, std::make_shared<DataAllModel>());
    return r;
}

TEST(RecordJson, RoundTripKeepsEveryOrderAndValue) {
    std::string text = ToJson(Unsorted()).dump();
    auto back = DataCatergoryFromText(text);
    ASSERT_TRUE(back);
    // Comparing dumps covers nested order, flags and ids in one check; the lines below look inside
    // so that a failure can be placed.
    EXPECT_EQ(ToJson(*back).dump(), text);
    EXPECT_EQ(back->Catergorys.First()->first, TypeCatergory::Vehicle);
    auto* truck = back->FindModel(TypeCatergory::Vehicle, TypeModel::Truck);
    ASSERT_TRUE(truck);
    EXPECT_EQ(truck->DataPartTheModel.First()->first, TypePart::Part_3);
    EXPECT_EQ(truck->DataPartTheModel.First()->second->listIdMarblesFillColor, (std::vector<int>{9, 2, 5}));
    EXPECT_NE(text.find(R"("Part_3":{"listIdMarblesFillColor":[9,2,5],"IsShow":true})"), std::string::npos);
}

TEST(RecordJson, OlderAndNewerFilesKeepLoading) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    // Missing fields default, unknown fields and unknown names are passed over, numbers as keys.
    auto r = DataCatergoryFromText(R"({"version":7,"Catergorys":{
        "Vehicle":{"DataAll":{"Car":{"IsDone":true,"Shiny":1,"DataPartTheModel":{
            "Part_2":{"listIdMarblesFillColor":[1,1,-3,4]},"Part_999":{},"0":{"IsShow":true}}},
          "Spaceship":{"IsDone":true}}},
        "Dinosaurs":{"DataAll":{}},
        "1":{}}})");
    ASSERT_TRUE(r);
    auto* car = r->FindModel(TypeCatergory::Vehicle, TypeModel::Car);
    ASSERT_TRUE(car);
    EXPECT_TRUE(car->IsDone);
    EXPECT_FALSE(car->IsPlay);
    EXPECT_FALSE(car->IsLock);
    // Part_2 is found by name and "0" is read as the number of Part_1; Part_999 names no part and
    // is dropped, which leaves two.
    ASSERT_EQ(car->DataPartTheModel.size(), 2u);
    auto* p2 = car->DataPartTheModel.Find(TypePart::Part_2);
    EXPECT_EQ((*p2)->listIdMarblesFillColor, (std::vector<int>{1, 4}));  // each id once, no negatives
    EXPECT_FALSE((*p2)->IsShow);
    EXPECT_TRUE((*car->DataPartTheModel.Find(TypePart::Part_1))->IsShow);
    // Vehicle and the numeric key "1" remain, Dinosaurs is dropped.
    EXPECT_EQ(r->Catergorys.size(), 2u);
    EXPECT_TRUE(r->Catergorys.Contains(TypeCatergory::Poppy_Playtime));
    EXPECT_TRUE(DataCatergoryFromText("{}"));
}

TEST(RecordJson, WrongShapesAreRejectedWithAReason) {
    const char* cases[] = {
        "",
        "[1]",
        "{\"Catergorys\":5}",
        "{\"Catergorys\":{\"Vehicle\":[]}}",
        "{\"Catergorys\":{\"Vehicle\":{\"DataAll\":{\"Car\":{\"IsPlay\":\"yes\"}}}}}",
        "{\"Catergorys\":{\"Vehicle\":{\"DataAll\":{\"Car\":{\"DataPartTheModel\":[]}}}}}",
        "{\"Catergorys\":{\"Vehicle\":{\"DataAll\":{\"Car\":{\"DataPartTheModel\":{\"Part_1\":"
        "{\"listIdMarblesFillColor\":[1.5]}}}}}}}",
        "{\"Catergorys\":{\"Vehicle\":{\"DataAll\":{\"Car\":{\"DataPartTheModel\":{\"Part_1\":"
        "{\"listIdMarblesFillColor\":{}}}}}}}}",
        "{\"Catergorys\":{\"Vehicle\":",
    };
    for (const char* text : cases) {
        // Declared inside the loop so that a reason left by one case can't satisfy the check of
        // the next.
        std::string error;
        EXPECT_FALSE(DataCatergoryFromText(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
}  // namespace game
