/*
 * Tests WriteFileReplacing, which puts new bytes at a path only if nothing or a regular file is
 * there. Each Planted case prepares the target, the write runs once, and the test then checks the
 * result, the target, a file in another folder and what is left beside the target. A separate test
 * covers a target whose folder does not exist.
 */
#include "engine/store/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <gtest/gtest.h>

#include "engine/store/store_test_support.h"
#include "engine/store/temp_dir_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Planted {
    const char* name;
    // Leaves something at or beside `target`; `victim` is a file outside the folder the
    // writer was not asked to touch.
    std::function<void(const fs::path& target, const fs::path& victim)> plant;
    bool written;  // the target ends up holding the new bytes
};

// Builds the name of a temporary file beside the target, such as dump.json.part-4321-0 for process
// 4321 and n 0. It has to follow the writer's own naming, or the case that plants links there
// would put nothing in the writer's way.
fs::path TempName(const fs::path& target, int n) {
    fs::path p = target;
    p += ".part-" + std::to_string(::getpid()) + "-" + std::to_string(n);
    return p;
}

// The target may be absent or a regular file; a link, a fifo or a folder there must be refused.
// The fifo also shows up a writer that simply opens its target, since opening a fifo for writing
// blocks until someone reads from it.
const Planted kCases[] = {
    {"nothing", [](const fs::path&, const fs::path&) {}, true},
    {"an_older_file", [](const fs::path& t, const fs::path&) { WriteFileBytes(t, "old old old old"); }, true},
    {"a_link_at_the_target", [](const fs::path& t, const fs::path& v) { fs::create_symlink(v, t); }, false},
    {"a_dangling_link_at_the_target",
     [](const fs::path& t, const fs::path& v) { fs::create_symlink(v.parent_path() / "nowhere", t); }, false},
    {"a_fifo_at_the_target", [](const fs::path& t, const fs::path&) { ASSERT_EQ(::mkfifo(t.c_str(), 0600), 0); },
     false},
    {"a_folder_at_the_target", [](const fs::path& t, const fs::path&) { fs::create_directory(t); }, false},
    {"links_at_the_temporary_names",
     [](const fs::path& t, const fs::path& v) {
         for (int n = 0; n < 3; ++n) fs::create_symlink(v, TempName(t, n));
     },
     true},
};

class OutputFileTest : public ::testing::TestWithParam<Planted> {};

TEST_P(OutputFileTest, WritesOnlyTheTargetAndNeverThroughALink) {
    TempDir dir, elsewhere;
    const fs::path target = dir.path() / "dump.json";
    const fs::path victim = elsewhere.path() / "precious.txt";
    WriteFileBytes(victim, "must stay");
    GetParam().plant(target, victim);
    // symlink_status does not follow links, so a planted link counts as a link here and not as the
    // file it points to.
    const auto kindBefore = fs::symlink_status(target).type();

    std::string error;
    const bool ok = WriteFileReplacing(target, "{\"fresh\":true}\n", &error);
    EXPECT_EQ(ok, GetParam().written) << error;
    EXPECT_EQ(ReadFileBytes(victim), "must stay");
    if (GetParam().written) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
        EXPECT_EQ(ReadFileBytes(target), "{\"fresh\":true}\n");
    } else {
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
        EXPECT_EQ(fs::symlink_status(target).type(), kindBefore) << "left as it was";
    }
    for (const auto& e : fs::directory_iterator(dir.path())) {
        const std::string name = e.path().filename().string();
        if (name.find(".part-") == std::string::npos) continue;
        // The planted links carry the temporary names too, so only an entry that is not a link can
        // be a leftover of the write.
        EXPECT_TRUE(fs::is_symlink(e.symlink_status())) << "no temporary of ours left behind: " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Planted, OutputFileTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OutputFileErrorsTest, AMissingFolderIsReportedWithTheName) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(WriteFileReplacing(dir.path() / "no" / "such" / "shot.png", "x", &error));
    EXPECT_NE(error.find("shot.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
