#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// A way of leaving a file that no store can use at a path.
struct DamagedFile {
    std::string name;
    std::function<void(const std::filesystem::path&)> make;
};
std::vector<DamagedFile> DamagedFiles();

std::string ReadFileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace engine
