/*
 * Builds and handles files for the store tests: whole-file reads and writes, ending a forked
 * child, and a table of named recipes for unusable databases. Some recipes write raw bytes, some
 * make a foreign SQLite file, and two first create a real store and then spoil its bytes. A recipe
 * runs only when its make function is called with a path.
 */
#include "engine/store/store_test_support.h"

#include <fstream>
#include <iterator>
#include <random>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/world.h"
#include "engine/store/save_store.h"

namespace engine {

namespace fs = std::filesystem;

int KillAndReap(int child, const int pipe[2]) {
    // SIGKILL cannot be caught or ignored, so the waitpid below does not wait on a child that
    // keeps running.
    kill(child, SIGKILL);
    close(pipe[0]);
    close(pipe[1]);
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

std::string ReadFileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const fs::path& file, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so a read right after sees the
    // bytes.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

namespace {

void MakeDatabase(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A real save store holding enough to span many pages.
void MakeFullStore(const fs::path& file) {
    World world;
    auto& store = world.Get<SaveStore>();
    store.Open(file);
    // Declared after world, so it is destroyed first, while the store still exists.
    auto batch = store.Transaction();
    for (int i = 0; i < 64; ++i) store.Save("value" + std::to_string(i), std::string(900, char('a' + i % 26)));
}

}  // namespace

std::vector<DamagedFile> DamagedFiles() {
    return {
        {"Garbage",
         [](const fs::path& f) {
             // The fixed seed gives the same bytes on every run.
             std::mt19937 rng(7);
             std::string bytes(5000, '\0');
             for (char& c : bytes) c = char(rng());
             WriteFileBytes(f, bytes);
         }},
        {"Empty", [](const fs::path& f) { WriteFileBytes(f, ""); }},
        {"Text", [](const fs::path& f) { WriteFileBytes(f, "{\"Coin\": 200}\n"); }},
        {"WrongSchema", [](const fs::path& f) { MakeDatabase(f, "CREATE TABLE settings(name TEXT, value TEXT);"); }},
        {"ForeignTableOfTheSameShape",
         [](const fs::path& f) {
             MakeDatabase(f, "CREATE TABLE kv(key TEXT PRIMARY KEY, type INTEGER, value BLOB);"
                             "INSERT INTO kv VALUES('Coin', 2, 5);");
         }},
        {"HeaderOverwritten",
         [](const fs::path& f) {
             MakeFullStore(f);
             std::string bytes = ReadFileBytes(f);
             // The first 16 bytes of a SQLite file are its format marker; the pages' other bytes
             // stay intact.
             for (size_t i = 0; i < 16; ++i) bytes[i] = 'Z';
             WriteFileBytes(f, bytes);
         }},
        {"CutShort",
         [](const fs::path& f) {
             MakeFullStore(f);
             std::string bytes = ReadFileBytes(f);
             WriteFileBytes(f, bytes.substr(0, bytes.size() / 2));
         }},
    };
}

}  // namespace engine
