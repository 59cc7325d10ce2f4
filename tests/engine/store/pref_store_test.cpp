/*
 * Tests PrefStore, which holds int and string preferences that change in memory at once and reach
 * the file on Save. A Session pairs a new World with a PrefStore opened on the fixture's file, so
 * opening another one shows what is really on disk. The tests follow values through set, save and
 * reopen, and then cover type mismatches, changes made before Open, and files that cannot be used
 * as a preference store.
 */
#include "engine/store/pref_store.h"
#include "engine/store/save_store.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/store_test_support.h"
#include "engine/store/temp_dir_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PrefStoreTest : public ::testing::Test {
protected:
    // A store as a fresh process would see the file.
    struct Session {
        // prefs refers to an object that belongs to world, so world has to be declared first and
        // live as long as the session.
        World world;
        PrefStore& prefs;
        explicit Session(const fs::path& file) : prefs(world.Get<PrefStore>()) { EXPECT_TRUE(prefs.Open(file)); }
    };

    TempDir dir_;
    fs::path file_ = dir_.path() / "prefs.db";
};

TEST_F(PrefStoreTest, ChangesAreSeenAtOnceButReachTheFileOnlyOnSave) {
    {
        Session app(file_);
        app.prefs.SetInt("CountOpenGame", 3);
        app.prefs.SetString("FIRSTTIME", "2026-12-23 07:00:00");
        EXPECT_EQ(app.prefs.GetInt("CountOpenGame"), 3);
        EXPECT_EQ(app.prefs.GetString("FIRSTTIME"), "2026-12-23 07:00:00");
        EXPECT_TRUE(app.prefs.HasKey("CountOpenGame"));
        EXPECT_TRUE(app.prefs.HasUnsavedChanges());
        Session other(file_);
        EXPECT_FALSE(other.prefs.HasKey("CountOpenGame")) << "not on disk before Save";
        EXPECT_TRUE(app.prefs.Save());
        EXPECT_FALSE(app.prefs.HasUnsavedChanges());
        // Comes after the Save above, so the next session must still read 3.
        app.prefs.SetInt("CountOpenGame", 4);  // the app ends without saving this one
    }
    Session next(file_);
    EXPECT_EQ(next.prefs.GetInt("CountOpenGame"), 3);
    EXPECT_EQ(next.prefs.GetString("FIRSTTIME"), "2026-12-23 07:00:00");
}

TEST_F(PrefStoreTest, DefaultsDeletesAndClearingAll) {
    {
        Session app(file_);
        EXPECT_EQ(app.prefs.GetInt("open_ad_on_off", 1), 1);
        EXPECT_EQ(app.prefs.GetString("OPEN_AD_UNIT_ID", "built-in"), "built-in");
        app.prefs.SetInt("a", 1);
        app.prefs.SetInt("b", 2);
        app.prefs.SetString("c", "three");
        app.prefs.Save();
        app.prefs.DeleteKey("a");
        EXPECT_FALSE(app.prefs.HasKey("a"));
        app.prefs.Save();
    }
    {
        Session app(file_);
        EXPECT_EQ(app.prefs.Keys(), (std::vector<std::string>{"b", "c"}));
        // The set follows the clear within one unsaved stretch. Both must take effect in that
        // order: b and c go away, while "after" stays, here and in the file.
        app.prefs.DeleteAll();
        app.prefs.SetInt("after", 9);
        EXPECT_EQ(app.prefs.Keys(), (std::vector<std::string>{"after"}));
        app.prefs.Save();
    }
    Session app(file_);
    EXPECT_EQ(app.prefs.Keys(), (std::vector<std::string>{"after"}));
}

TEST_F(PrefStoreTest, AKeyOfTheOtherTypeReadsAsTheDefaultWithALogLine) {
    Session app(file_);
    app.prefs.SetString("IS_SHOW_RATE", "2");
    app.prefs.SetInt("NATIVE_AD_UNIT_ID", 5);
    // Starts after the two sets, so the counts below cover only the reads.
    LogCapture log;
    EXPECT_EQ(app.prefs.GetInt("IS_SHOW_RATE", 0), 0);
    EXPECT_EQ(app.prefs.GetString("NATIVE_AD_UNIT_ID", "d"), "d");
    EXPECT_EQ(log.Count("holds a string, read as an int"), 1u);
    EXPECT_EQ(log.Count("holds an int, read as a string"), 1u);
    app.prefs.SetInt("IS_SHOW_RATE", 2);  // a set replaces the type
    EXPECT_EQ(app.prefs.GetInt("IS_SHOW_RATE", 0), 2);
}

TEST_F(PrefStoreTest, ChangesMadeBeforeOpeningStayPendingOverTheFile) {
    {
        Session app(file_);
        app.prefs.SetInt("NoAds", 0);
        app.prefs.SetInt("kept", 1);
        app.prefs.Save();
    }
    World world;
    auto& prefs = world.Get<PrefStore>();
    // The file holds 0 for this key and the unsaved value is 1. After Open the unsaved one wins,
    // "kept" still comes from the file, and the store still reports unsaved changes because Open
    // does not count as a Save.
    prefs.SetInt("NoAds", 1);
    ASSERT_TRUE(prefs.Open(file_));
    EXPECT_EQ(prefs.GetInt("NoAds"), 1);
    EXPECT_EQ(prefs.GetInt("kept"), 1);
    EXPECT_TRUE(prefs.HasUnsavedChanges());
}

class PrefStoreDamagedFileTest : public PrefStoreTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(PrefStoreDamagedFileTest, IsMovedAsideWithOneLogLine) {
    GetParam().make(file_);
    // Covers both sessions, so a count of one at the end also proves that the second open moved
    // nothing.
    LogCapture log;
    {
        Session app(file_);
        // An assertion that ends the test, because the next line dereferences the optional.
        ASSERT_TRUE(app.prefs.movedAside());
        EXPECT_TRUE(fs::exists(*app.prefs.movedAside()));
        EXPECT_TRUE(app.prefs.Keys().empty());
        app.prefs.SetInt("CountOpenGame", 1);
        EXPECT_TRUE(app.prefs.Save());
    }
    Session app(file_);
    EXPECT_FALSE(app.prefs.movedAside());
    EXPECT_EQ(app.prefs.GetInt("CountOpenGame"), 1);
    EXPECT_EQ(log.Count("moved aside"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, PrefStoreDamagedFileTest, ::testing::ValuesIn(DamagedFiles()),
                         [](const auto& info) { return info.param.name; });

TEST_F(PrefStoreTest, ASaveStoreFileIsNotTakenForAPreferenceFile) {
    {
        World world;
        // Opening is enough to create a save store file. The World ends with this block, so the
        // file is no longer in use when the preference store opens it.
        world.Get<SaveStore>().Open(file_);
    }
    LogCapture log;
    Session app(file_);
    // A sound database of another kind is treated like a damaged file: it is moved aside and not
    // written into.
    EXPECT_TRUE(app.prefs.movedAside());
    EXPECT_EQ(log.Count("not a preference store file"), 1u);
}

}  // namespace
}  // namespace engine
