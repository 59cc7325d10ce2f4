/*
 * Covers the life of a record from its first build: entries made from a catalogue, parts filled in
 * when a model is first opened, ids and flags changed by play, progress wiped by a replay, and
 * entries added when the catalogue grows. The tests mostly work on one model that is filled from
 * the same part list and then changed step by step. Two rules run through them: dictionary order
 * is the order of insertion, and a step that finds nothing to add leaves the existing entries
 * alone.
 */
#include "game/data/record_setup.h"

#include <gtest/gtest.h>

#include "game/data/record_json.h"
#include "tests/game/data/content_fixture.h"

namespace game::test {
namespace {

// Deliberately not in enum order: Part_3 leads, so a test can tell the first part of the template
// from the lowest-numbered one.
const std::vector<TypePart> kParts = {TypePart::Part_3, TypePart::Part_1, TypePart::Part_2};

Catalogue Shipped() {
    return MakeCatalogue({{TypeCatergory::Vehicle, {TypeModel::Car, TypeModel::Tank}},
                          {TypeCatergory::Special, {TypeModel::Minions}}});
}

// Lists a category's models in stored order. The lookup result is dereferenced unchecked, so the
// category must be in the record.
std::vector<TypeModel> ModelsOf(const DataCatergory& r, TypeCatergory c) {
    std::vector<TypeModel> out;
    for (auto& [m, d] : (*r.Catergorys.Find(c))->DataAll) out.push_back(m);
    return out;
}

TEST(RecordSetUp, FreshRecordHasAnEntryPerCategoryAndModelInCatalogueOrder) {
    DataCatergory r = BuildFreshRecord(Shipped());
    ASSERT_EQ(r.Catergorys.size(), 2u);
    EXPECT_EQ(r.Catergorys.First()->first, TypeCatergory::Vehicle);
    EXPECT_EQ(ModelsOf(r, TypeCatergory::Vehicle), (std::vector<TypeModel>{TypeModel::Car, TypeModel::Tank}));
    for (auto& [cat, all] : r.Catergorys)
        for (auto& [type, model] : all->DataAll) {
            EXPECT_TRUE(model->IsLock);
            EXPECT_FALSE(model->IsPlay);
            EXPECT_FALSE(model->IsDone);
            // A fresh record knows the models but not their parts; those come from the template at
            // first opening.
            EXPECT_TRUE(model->DataPartTheModel.empty());
        }
}

TEST(RecordSetUp, FirstOpenFillsPartsOnceInTemplateOrder) {
    auto model = NewDataModel();
    EXPECT_TRUE(FillPartEntriesIfEmpty(*model, kParts));
    std::vector<TypePart> keys;
    for (auto& [k, v] : model->DataPartTheModel) {
        keys.push_back(k);
        EXPECT_TRUE(v->listIdMarblesFillColor.empty());
        EXPECT_FALSE(v->IsShow);
    }
    EXPECT_EQ(keys, kParts);
    // Copies the shared pointer, so the comparison below is by identity: an entry replaced by an
    // equal new one would fail. The copy also keeps the old entry alive, so its address can't be
    // reused.
    auto first = *model->DataPartTheModel.Find(TypePart::Part_3);
    EXPECT_FALSE(FillPartEntriesIfEmpty(*model, kParts));  // opening again adds nothing
    EXPECT_EQ(*model->DataPartTheModel.Find(TypePart::Part_3), first);
    // A repeated part type in a template gives one entry.
    EXPECT_EQ(InitializeDataModel({TypePart::Part_1, TypePart::Part_1}).size(), 1u);
    // A done model with no parts is not filled.
    auto done = NewDataModel();
    done->IsDone = true;
    EXPECT_FALSE(FillPartEntriesIfEmpty(*done, kParts));
}

TEST(RecordSetUp, IdsAreAddedOnceAndIsPlayFollowsTheFirstPartOnly) {
    auto model = NewDataModel();
    FillPartEntriesIfEmpty(*model, kParts);
    // Part_3 is the first entry because kParts starts with it, so it alone drives IsPlay here;
    // Part_1 counts as a later part despite its lower number.
    auto& first = *model->DataPartTheModel.Find(TypePart::Part_3);
    auto& later = *model->DataPartTheModel.Find(TypePart::Part_1);
    EXPECT_TRUE(AddIdColorMaskFill(*later, 4));
    CheckModelPlay(*model);
    EXPECT_FALSE(model->IsPlay);  // colouring a later part does not count
    EXPECT_TRUE(AddIdColorMaskFill(*first, 7));
    // A repeated id reports false and is not stored again, which is why the list below holds 7
    // once.
    EXPECT_FALSE(AddIdColorMaskFill(*first, 7));
    EXPECT_TRUE(AddIdColorMaskFill(*first, 2));
    // Ids stay in the order they were coloured, 7 before 2, not sorted.
    EXPECT_EQ(first->listIdMarblesFillColor, (std::vector<int>{7, 2}));
    CheckModelPlay(*model);
    EXPECT_TRUE(model->IsPlay);
    // Emptying the first part takes away what set IsPlay, which shows that the check only ever
    // raises the flag.
    first->listIdMarblesFillColor.clear();
    CheckModelPlay(*model);
    EXPECT_TRUE(model->IsPlay);  // never cleared here
}

TEST(RecordSetUp, ReplayClearsProgressAndKeepsTheLock) {
    auto model = NewDataModel();
    FillPartEntriesIfEmpty(*model, kParts);
    AddIdColorMaskFill(**model->DataPartTheModel.Find(TypePart::Part_3), 1);
    (*model->DataPartTheModel.Find(TypePart::Part_3))->IsShow = true;
    model->IsPlay = model->IsDone = true;
    // Entries of a fresh record are locked, so an unlocked model is the case that tells a kept
    // lock from one set back to its default.
    model->IsLock = false;
    ResetDataModel(*model, kParts);
    EXPECT_FALSE(model->IsPlay);
    EXPECT_FALSE(model->IsDone);
    EXPECT_FALSE(model->IsLock);
    // The reset leaves the three parts of the template in place with blank contents, so the model
    // can be coloured again without another fill.
    ASSERT_EQ(model->DataPartTheModel.size(), 3u);
    for (auto& [k, v] : model->DataPartTheModel) {
        EXPECT_TRUE(v->listIdMarblesFillColor.empty());
        EXPECT_FALSE(v->IsShow);
    }
}

TEST(RecordSetUp, AReplayLosesSomethingOnlyWhenTheRecordHoldsProgress) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*change)(DataModel&);
        bool progress;
    };
    const Case cases[] = {
        {"fresh", [](DataModel&) {}, false},
        {"shown but nothing coloured", [](DataModel& m) { (*m.DataPartTheModel.Find(TypePart::Part_3))->IsShow = true; },
         false},
        {"a marble of a later part", [](DataModel& m) { AddIdColorMaskFill(**m.DataPartTheModel.Find(TypePart::Part_2), 4); },
         true},
        {"played", [](DataModel& m) { m.IsPlay = true; }, true},
        {"done", [](DataModel& m) { m.IsDone = true; }, true},
    };
    for (const Case& c : cases) {
        // Each case changes its own newly filled model, so progress from one row can't leak into
        // the next.
        auto model = NewDataModel();
        FillPartEntriesIfEmpty(*model, kParts);
        c.change(*model);
        EXPECT_EQ(HasProgress(*model), c.progress) << c.what;
    }
}

TEST(RecordSetUp, ExtendingAddsWhatTheCatalogueGainedAndKeepsTheRest) {
    struct Case {
        const char* what;
        Catalogue stored;  // the catalogue the record was built for
        Catalogue now;
        // Counts models, not categories: gaining DC_Comic with its one model Captain gives 1, not
        // 2.
        int added;
        // Stored entries keep their places and new ones go to the end. With Train first in the new
        // catalogue, the record still reads Car, Tank, Train. Dropped models stay too: swapping
        // Tank for Plane gives Car, Tank, Plane.
        std::vector<TypeModel> vehicles;  // the Vehicle entries afterwards, in order
    };
    const Case cases[] = {
        {"unchanged", Shipped(), Shipped(), 0, {TypeModel::Car, TypeModel::Tank}},
        {"reordered catalogue", Shipped(),
         MakeCatalogue({{TypeCatergory::Special, {TypeModel::Minions}},
                        {TypeCatergory::Vehicle, {TypeModel::Tank, TypeModel::Car}}}),
         0, {TypeModel::Car, TypeModel::Tank}},
        {"model gained", Shipped(),
         MakeCatalogue({{TypeCatergory::Vehicle, {TypeModel::Train, TypeModel::Car, TypeModel::Tank}},
                        {TypeCatergory::Special, {TypeModel::Minions}}}),
         1, {TypeModel::Car, TypeModel::Tank, TypeModel::Train}},
        {"same count, other model", Shipped(),
         MakeCatalogue({{TypeCatergory::Vehicle, {TypeModel::Car, TypeModel::Plane}},
                        {TypeCatergory::Special, {TypeModel::Minions}}}),
         1, {TypeModel::Car, TypeModel::Tank, TypeModel::Plane}},
        {"category gained", Shipped(),
         MakeCatalogue({{TypeCatergory::Vehicle, {TypeModel::Car, TypeModel::Tank}},
                        {TypeCatergory::Special, {TypeModel::Minions}},
                        {TypeCatergory::DC_Comic, {TypeModel::Captain}}}),
         1, {TypeModel::Car, TypeModel::Tank}},
        {"model dropped", Shipped(), MakeCatalogue({{TypeCatergory::Vehicle, {TypeModel::Car}}}), 0,
         {TypeModel::Car, TypeModel::Tank}},
    };
    for (const Case& c : cases) {
        DataCatergory r = BuildFreshRecord(c.stored);
        auto car = r.FindModelShared(TypeCatergory::Vehicle, TypeModel::Car);
        // Gives the entry a value that differs from a fresh one, so that rebuilding it during the
        // extension would show up in the dump.
        car->IsPlay = true;
        std::string before = ToJson(*car).dump();
        EXPECT_EQ(ExtendRecord(r, c.now), c.added) << c.what;
        EXPECT_EQ(ModelsOf(r, TypeCatergory::Vehicle), c.vehicles) << c.what;
        // The same object must still be in the record, not merely an equal one, so code holding
        // the shared pointer goes on seeing the live entry.
        EXPECT_EQ(r.FindModelShared(TypeCatergory::Vehicle, TypeModel::Car), car) << c.what;
        EXPECT_EQ(ToJson(*car).dump(), before) << c.what;
        // Walks the new catalogue rather than the record, so a gained model that was counted but
        // not stored is caught.
        for (auto& [cat, icon] : c.now.assetCatergory.Catergorys)
            for (auto& [m, pics] : c.now.Config(cat).AssetModels) EXPECT_TRUE(r.FindModel(cat, m)) << c.what;
        EXPECT_EQ(ExtendRecord(r, c.now), 0) << c.what;  // ids added once
    }
}

}  // namespace
}  // namespace game::test
