#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/pref_store.h"
#include "engine/store/save_store.h"
#include "engine/store/temp_dir_support.h"

namespace engine {
namespace {

// Reading a value without naming its type gives it back in the type it was saved as, on
// disk and in memory, and never takes the type-mismatch path (which logs).
TEST(StoreLoadAny, SaveStoreGivesEachValueInItsOwnType) {
    TempDir dir;
    for (bool onDisk : {false, true}) {
        World world;
        auto& store = world.Get<SaveStore>();
        if (onDisk) {
            ASSERT_TRUE(store.Open(dir.path() / "save.db"));
        }
        LogCapture log;
        const SaveStore::Value values[] = {true, 200, 0.25f, std::string("text"),
                                           Document::parse(R"({"b":1,"a":[2]})")};
        for (size_t i = 0; i < std::size(values); ++i) {
            std::visit([&](const auto& v) { store.Save("k" + std::to_string(i), v); }, values[i]);
        }
        for (size_t i = 0; i < std::size(values); ++i) {
            auto got = store.LoadAny("k" + std::to_string(i));
            ASSERT_TRUE(got) << i;
            EXPECT_EQ(*got, values[i]) << i << (onDisk ? " on disk" : " in memory");
        }
        EXPECT_FALSE(store.LoadAny("missing"));
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST(StoreLoadAny, PrefStoreGivesIntsAndStrings) {
    World world;
    auto& prefs = world.Get<PrefStore>();
    prefs.SetInt("CountOpenGame", 3);
    prefs.SetString("FIRSTTIME", "2026-01-01");
    EXPECT_EQ(prefs.Get("CountOpenGame"), (std::variant<int, std::string>(3)));
    EXPECT_EQ(prefs.Get("FIRSTTIME"), (std::variant<int, std::string>("2026-01-01")));
    EXPECT_FALSE(prefs.Get("NoAds"));
}

}  // namespace
}  // namespace engine
