#include "engine/store/save_store.h"

#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/temp_dir_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class SaveStoreTest : public ::testing::Test {
protected:
    TempDir dir_;
    fs::path file_ = dir_.path() / "save.db";
};

Document SampleDocument() {
    return Document::parse(R"({"Catergorys":{"Vehicle":{"DataAll":{"Truck":{"IsPlay":true,"IsDone":false,
        "IsLock":true,"DataPartTheModel":{"wheels":{"listIdMarblesFillColor":[5,3,9],"IsShow":true},
        "cab":{"listIdMarblesFillColor":[],"IsShow":false}}},"Car":{"IsPlay":false}}}}})");
}

// Each stored type comes back exactly, in memory and after reopening the file.
TEST_F(SaveStoreTest, EveryTypeRoundTripsThroughTheFile) {
    struct Case {
        std::string key;
        SaveStore::Value value;
    };
    const Case cases[] = {
        {"flagTrue", true},
        {"flagFalse", false},
        {"coins", 600},
        {"negative", -2147483647 - 1},
        {"colour", 0.123456f},
        {"text", std::string("xin chào \"quoted\"\n")},
        {"empty", std::string()},
        {"record", SampleDocument()},
        {"emptyDoc", Document::object()},
    };
    auto check = [&](const SaveStore& store) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            std::visit(
                [&](const auto& want) {
                    using T = std::decay_t<decltype(want)>;
                    auto got = store.Load<T>(c.key);
                    ASSERT_TRUE(got.has_value());
                    EXPECT_EQ(*got, want);
                    if constexpr (std::is_same_v<T, Document>) EXPECT_EQ(got->dump(), want.dump());
                },
                c.value);
        }
    };
    {
        World world;
        auto& store = world.Get<SaveStore>();
        ASSERT_TRUE(store.Open(file_));
        for (const Case& c : cases) std::visit([&](const auto& v) { store.Save(c.key, v); }, c.value);
        check(store);
    }
    World world;
    auto& store = world.Get<SaveStore>();
    ASSERT_TRUE(store.Open(file_));
    check(store);
    EXPECT_EQ(store.Keys().size(), std::size(cases));
}

}  // namespace
}  // namespace engine
