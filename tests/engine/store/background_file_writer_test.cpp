/*
 * Tests that texts handed to a BackgroundFileWriter reach their files. Write takes a path and a
 * text, Flush tells how the writes went, and destroying the writer finishes what is left. The
 * fixture makes a folder for the running test, removes it afterwards and reads files back whole. A
 * file's contents are checked only after a Flush or after the writer is gone, the two points at
 * which the tests count on them.
 */
#include "engine/store/background_file_writer.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/log/log.h"

namespace engine::store {
namespace {

class BackgroundFileWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetConsoleLogLevel(spdlog::level::off);
        // The process id and the test name keep test processes that run side by side out of each
        // other's folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("background_file_writer_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::filesystem::path dir_;
};

TEST_F(BackgroundFileWriterTest, EachFileGetsTheNewestTextHandedOver) {
    BackgroundFileWriter writer("copy");
    for (int i = 1; i <= 20; ++i) {
        ASSERT_TRUE(writer.Write(dir_ / "a.json", "a" + std::to_string(i)));
        ASSERT_TRUE(writer.Write(dir_ / "b.json", "b" + std::to_string(i)));
    }
    EXPECT_TRUE(writer.Flush());
    EXPECT_EQ(Read(dir_ / "a.json"), "a20");
    EXPECT_EQ(Read(dir_ / "b.json"), "b20");
    EXPECT_TRUE(writer.Flush()) << "nothing pending: at once";
}

TEST_F(BackgroundFileWriterTest, AFailedWriteIsLoggedAndReportedOnceAndLaterWritesStillLand) {
    LogCapture log;
    BackgroundFileWriter writer("the spare copy");
    std::filesystem::create_directories(dir_ / "taken");  // a folder where the file should be
    writer.Write(dir_ / "taken", "x");
    EXPECT_FALSE(writer.Flush());
    EXPECT_TRUE(log.Contains("the spare copy was not written: "));
    writer.Write(dir_ / "fine.json", "ok");
    EXPECT_TRUE(writer.Flush()) << "the failure was reported already";
    EXPECT_EQ(Read(dir_ / "fine.json"), "ok");
}

TEST_F(BackgroundFileWriterTest, WhatIsPendingIsWrittenBeforeTheWriterGoes) {
    {
        BackgroundFileWriter writer("copy");
        // Five files of 100000 bytes, each filled with its own letter (f0 with 'a', f4 with 'e'),
        // so a text cut short or put in the wrong file fails the comparison below.
        for (int i = 0; i < 5; ++i) writer.Write(dir_ / ("f" + std::to_string(i)), std::string(100000, char('a' + i)));
    }
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Read(dir_ / ("f" + std::to_string(i))), std::string(100000, char('a' + i)));
}

}  // namespace
}  // namespace engine::store
