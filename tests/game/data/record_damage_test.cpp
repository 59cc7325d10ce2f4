// A damaged progress record loses only what the damage touched: the table below breaks the
// stored text in the ways disks and crashes do and lists what must come back.
#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/data/key_save_manager.h"
#include "game/data/last_good_record.h"
#include "game/data/progress_record_store.h"
#include "game/data/record_json.h"
#include "game/data/record_setup.h"
#include "tests/game/data/content_fixture.h"

namespace game::test {
namespace {

const std::string& kKey = KeySaveManager::KeyDataProgressModels;
using Mark = std::pair<TypeCatergory, TypeModel>;
// Two categories with two models each, so damage can strike one model, one category or everything
// after some point, and leave others to compare with.
constexpr Mark kCar{TypeCatergory::Vehicle, TypeModel::Car};
constexpr Mark kTank{TypeCatergory::Vehicle, TypeModel::Tank};
constexpr Mark kHulk{TypeCatergory::Marvel_Comic, TypeModel::Hulk};
constexpr Mark kIronman{TypeCatergory::Marvel_Comic, TypeModel::Ironman};

// Every model gets progress of its own, so a model reset to fresh is told from one kept.
DataCatergory PlayedRecord(const Catalogue& catalogue) {
    DataCatergory record = BuildFreshRecord(catalogue);
    int id = 1;
    // Ids step by ten from model to model: Car gets 1 to 3, Tank 11 to 13, Hulk 21 to 23 and
    // Ironman 31 to 33, the same three in both parts. IsDone stays false, which one of the damages
    // searches for and which keeps this record from counting as a win.
    for (Mark m : {kCar, kTank, kHulk, kIronman}) {
        DataModel& model = *record.FindModel(m.first, m.second);
        FillPartEntriesIfEmpty(model, {TypePart::Part_1, TypePart::Part_2});
        for (auto& [type, part] : model.DataPartTheModel) part->SetDataPartTheModel({id, id + 1, id + 2}, true);
        model.IsPlay = true;
        id += 10;
    }
    return record;
}

bool Played(const DataCatergory& record, Mark m) {
    const DataModel* model = record.FindModel(m.first, m.second);
    // Both conditions must hold, so a model rebuilt fresh, with no part entries, does not count as
    // played.
    return model && model->IsPlay && !model->DataPartTheModel.empty();
}

std::string Replace(std::string text, const std::string& what, const std::string& with, size_t after = 0) {
    // Replaces the first match at or after the given position. If there is none, the test is
    // marked failed and the text comes back unchanged; a start of npos, from a search that found
    // nothing, ends the same way.
    size_t at = text.find(what, after);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

struct Damage {
    const char* name;
    std::function<std::string(const std::string& stored)> apply;
    std::set<Mark> survive;  // played models that must come back from the damaged text itself
    bool reported;           // the player is told
};

// Starting the search at a model's name aims the damage at that model and not at the first one
// with the same field. The cut keeps 20 characters from the opening quote of "Ironman": nine are
// the quoted name, so the text ends 11 characters further on, inside that model. A broken category
// key costs both models under it, since the text no longer says where they belong.
std::vector<Damage> Damages() {
    return {
        {"a_flipped_padding_byte",
         [](const std::string& s) { std::string t = s; t[t.size() - 3] = '\x7f'; return t; },
         {kCar, kTank, kHulk, kIronman}, false},
        {"one_models_object_broken",
         [](const std::string& s) { return Replace(s, "\"IsDone\":false", "\"IsDone\":fal$e", s.find("\"Tank\"")); },
         {kCar, kHulk, kIronman}, true},
        {"one_models_field_of_the_wrong_type",
         [](const std::string& s) { return Replace(s, "\"IsPlay\":true", "\"IsPlay\":5", s.find("\"Hulk\"")); },
         {kCar, kTank, kIronman}, true},
        {"cut_off_in_the_second_category",
         [](const std::string& s) { return s.substr(0, s.find("\"Ironman\"") + 20); },
         {kCar, kTank, kHulk}, true},
        {"a_category_key_hit",
         [](const std::string& s) { return Replace(s, "\"Marvel_Comic\"", "\"Marvel_Co\x01ic\""); },
         {kCar, kTank}, true},
        {"garbage", [](const std::string& s) { return std::string(s.size(), '\xA5'); }, {}, true},
    };
}

class RecordDamageTest : public ::testing::TestWithParam<Damage> {
protected:
    RecordDamageTest() { engine::SetConsoleLogLevel(spdlog::level::off); }

    // Called while no World has the file open, so the next one to open it meets the damaged value.
    void Overwrite(const std::string& bytes) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "UPDATE kv SET value = ?1 WHERE key = ?2", -1, &s, nullptr);
        // The length is passed in bytes, and the value is bound rather than written into the SQL,
        // because damaged text may hold control characters or bytes that are not valid text.
        sqlite3_bind_text(s, 1, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, kKey.c_str(), -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(s), SQLITE_DONE);
        sqlite3_finalize(s);
        sqlite3_close(db);
    }

    Catalogue catalogue_ = MakeCatalogue({{TypeCatergory::Vehicle, {TypeModel::Car, TypeModel::Tank}},
                                          {TypeCatergory::Marvel_Comic, {TypeModel::Hulk, TypeModel::Ironman}}});
    ScratchDir dir_;
    // Built from dir_, which therefore has to be declared first.
    std::filesystem::path file_ = dir_.path() / "save.db";
};

TEST_P(RecordDamageTest, EveryIntactModelSurvivesAndTheRestComesFromTheSpareCopy) {
    std::string stored;
    {
        engine::World world;
        auto& store = world.Get<engine::SaveStore>();
        ASSERT_TRUE(store.Open(file_));
        // The spare copy knows only the first state: Car not yet played.
        DataCatergory first = BuildFreshRecord(catalogue_);
        ASSERT_TRUE(ProgressRecordStore::Save(store, first));
        // Ten seconds is under the minute the spare copy waits between refreshes, and no model in
        // the second record is won, so the copy stays at the fresh state.
        world.wallClock().Advance(std::chrono::seconds(10));
        ASSERT_TRUE(ProgressRecordStore::Save(store, PlayedRecord(catalogue_)));
        stored = *store.LoadStoredText(kKey);
    }
    const std::string damaged = GetParam().apply(stored);
    Overwrite(damaged);

    engine::World world;
    auto& store = world.Get<engine::SaveStore>();
    ASSERT_TRUE(store.Open(file_));
    auto result = ProgressRecordStore::SetUp(store, catalogue_);

    for (Mark m : {kCar, kTank, kHulk, kIronman}) {
        ASSERT_TRUE(result.record.FindModel(m.first, m.second)) << "every configured model has a record";
        // Works both ways: a listed model must come back played, and one that is not listed must
        // not, as the spare copy holds only its fresh state.
        EXPECT_EQ(Played(result.record, m), GetParam().survive.count(m) == 1)
            << ToString(m.second) << ": intact progress kept, and only that";
    }
    EXPECT_EQ(!result.playerMessage.empty(), GetParam().reported) << result.playerMessage;
    if (GetParam().reported) {
        ASSERT_FALSE(result.keptAsideUnder.empty());
        EXPECT_EQ(store.LoadStoredText(result.keptAsideUnder), damaged) << "the damaged value kept as it was";
        // What the damaged text lost came back from the spare copy, fresh as the copy held it.
        EXPECT_EQ(result.modelsRestored, 4 - int(GetParam().survive.size()));
    }
    // What was brought together is stored again at once.
    RecordDamage after;
    // Reads the stored value again and collects the damage found. None may be left, and the JSON
    // must equal that of the record SetUp returned, so the next start has nothing to repair.
    auto reloaded = ProgressRecordStore::Load(store, nullptr, &after);
    ASSERT_TRUE(reloaded);
    EXPECT_FALSE(after.any());
    EXPECT_EQ(ToJson(*reloaded), ToJson(result.record));
}

// GoogleTest allows only letters, digits and underscores in these suffixes, which is why the
// damage names are written with underscores.
INSTANTIATE_TEST_SUITE_P(Damage, RecordDamageTest, ::testing::ValuesIn(Damages()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LastGoodRecordTest, IsRefreshedAtMostEveryMinuteAndAtOnceWhenAModelIsWon) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    ScratchDir dir;
    engine::World world;
    auto& store = world.Get<engine::SaveStore>();
    ASSERT_TRUE(store.Open(dir.path() / "save.db"));
    Catalogue catalogue = MakeCatalogue({{TypeCatergory::Vehicle, {TypeModel::Car, TypeModel::Tank}}});
    DataCatergory record = BuildFreshRecord(catalogue);
    // Applies a check to Car as the spare copy holds it, not as the main record does. It gives
    // false when no copy can be read.
    auto copyHas = [&](auto check) {
        auto copy = LastGoodRecord::Read(store);
        return copy && check(*copy->record.FindModel(TypeCatergory::Vehicle, TypeModel::Car));
    };
    ProgressRecordStore::Save(store, record);
    EXPECT_TRUE(copyHas([](const DataModel& m) { return !m.IsPlay; })) << "the first save makes the copy";

    record.FindModel(TypeCatergory::Vehicle, TypeModel::Car)->IsPlay = true;
    world.wallClock().Advance(std::chrono::seconds(30));
    ProgressRecordStore::Save(store, record);
    EXPECT_TRUE(copyHas([](const DataModel& m) { return !m.IsPlay; })) << "30 s later: not yet";
    // 30 and 31 seconds make 61 since the copy was made. The record itself has not changed since
    // the previous save, so only the time passed explains the refresh.
    world.wallClock().Advance(std::chrono::seconds(31));
    ProgressRecordStore::Save(store, record);
    EXPECT_TRUE(copyHas([](const DataModel& m) { return m.IsPlay; })) << "a minute later";

    record.FindModel(TypeCatergory::Vehicle, TypeModel::Car)->IsDone = true;
    // One second after that refresh, far short of a minute, so only the win can cause the copy.
    world.wallClock().Advance(std::chrono::seconds(1));
    ProgressRecordStore::Save(store, record);
    EXPECT_TRUE(copyHas([](const DataModel& m) { return m.IsDone; })) << "a win is copied at once";
}

}  // namespace
}  // namespace game::test
