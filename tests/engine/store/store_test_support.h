#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/store/save_store.h"
#include "engine/store/temp_dir_support.h"

namespace engine {

// A save store's file in a folder of the test's own.
class SaveStoreFileTest : public ::testing::Test {
protected:
    SaveStore& OpenStore(World& world) {
        auto& store = world.Get<SaveStore>();
        EXPECT_TRUE(store.Open(file_));
        return store;
    }

    TempDir dir_;
    std::filesystem::path file_ = dir_.path() / "save.db";
};

// A way of leaving a file that no store can use at a path.
struct DamagedFile {
    std::string name;
    std::function<void(const std::filesystem::path&)> make;
};
std::vector<DamagedFile> DamagedFiles();

std::string ReadFileBytes(const std::filesystem::path& file);

// Kills a forked child outright, closes both ends of the pipe it signals on and reaps it; the
// wait status, for WIFSIGNALED.
int KillAndReap(int child, const int pipe[2]);
void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace engine
