/*
 * Tests SaveFolder, which lets one process at a time hold a save folder. A forked child holds the
 * folder while the test process tries to acquire it, which must fail until the child is killed.
 * Other tests check the mode of newly created folders and the message given when a file stands
 * where the folder should be.
 */
#include "engine/store/save_folder.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/store/temp_dir_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A second process holding the folder, until it is killed.
pid_t HoldInChild(const fs::path& folder) {
    // The child reports over this pipe whether it got the folder, so the caller goes on only once
    // the lock is really held.
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        World world;
        std::string why;
        char ok = world.Get<SaveFolder>().Acquire(folder, &why) ? 1 : 0;
        (void)!::write(ready[1], &ok, 1);
        // The child must never return, or it would run the rest of the test program as a second
        // copy. Staying here also keeps world alive, and with it the hold on the folder.
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char ok = 0;
    // A child that ended without writing gives a read of 0 bytes, which counts as a failure just
    // like a reported 0.
    if (::read(ready[0], &ok, 1) != 1 || !ok) pid = -1;
    ::close(ready[0]);
    return pid;
}

TEST(SaveFolderTest, ASecondCopyIsRefusedNamingTheHolderUntilTheHolderDies) {
    TempDir dir;
    const fs::path folder = dir.path() / "save";
    pid_t holder = HoldInChild(folder);
    ASSERT_GT(holder, 0);

    World world;
    auto& mine = world.Get<SaveFolder>();
    std::string why;
    EXPECT_FALSE(mine.Acquire(folder, &why));
    EXPECT_FALSE(mine.held());
    EXPECT_NE(why.find("in use by another copy"), std::string::npos) << why;
    EXPECT_NE(why.find("process " + std::to_string(holder)), std::string::npos) << why;

    // However the holder ends, even killed, the kernel lets go of its lock.
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_TRUE(mine.Acquire(folder, &why)) << why;
    EXPECT_TRUE(mine.held());
}

TEST(SaveFolderTest, ANewFolderAndItsMissingParentsAreTheOwnersOnly) {
    TempDir dir;
    const fs::path folder = dir.path() / "data" / "marbles";
    World world;
    std::string why;
    ASSERT_TRUE(world.Get<SaveFolder>().Acquire(folder, &why)) << why;
    for (const fs::path& p : {dir.path() / "data", folder}) {
        struct stat st {};
        ASSERT_EQ(::stat(p.c_str(), &st), 0);
        // The mask drops the file type bits that st_mode also carries. What remains must be 0700
        // for the parent as well as for the folder itself.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << p;
    }
    // A folder that is already there keeps the mode its owner gave it.
    fs::permissions(folder, fs::perms(0755));
    // The folder has to be let go first, so that the second Acquire goes through the whole path
    // again with the folder already present.
    world.Get<SaveFolder>().Release();
    ASSERT_TRUE(world.Get<SaveFolder>().Acquire(folder, &why)) << why;
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms(0755));
}

TEST(SaveFolderTest, AFileInTheWayIsReported) {
    TempDir dir;
    const fs::path folder = dir.path() / "taken";
    { std::ofstream(folder) << "not a folder"; }
    World world;
    std::string why;
    EXPECT_FALSE(world.Get<SaveFolder>().Acquire(folder, &why));
    EXPECT_NE(why.find(folder.string()), std::string::npos) << why;
}

}  // namespace
}  // namespace engine
