#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/document.h"
#include "engine/core/subsystem.h"

namespace engine {

// Read-only content addressed by relative paths such as "Data/DataAsset" or
// "PrefabModel/Vehicle/Car". A path without an extension finds the first of .json, .png,
// .wav, .ttf. Paths are confined to the root: absolute paths and ".." are refused.
// Nothing here throws; failures come back as empty results with a message.
class ResourceStore : public Subsystem {
public:
    explicit ResourceStore(World& world) : Subsystem(world) {}

    void SetRoot(std::filesystem::path contentDir);
    const std::filesystem::path& root() const { return root_; }

    // The file behind a resource path, or an empty path when it is refused (logged) or
    // not there.
    std::filesystem::path Resolve(std::string_view path) const;
    bool Exists(std::string_view path) const;

    std::optional<std::string> ReadText(std::string_view path, std::string* error = nullptr) const;
    std::optional<std::vector<uint8_t>> ReadBytes(std::string_view path, std::string* error = nullptr) const;
    // A parse error names the resource path and the byte offset.
    std::optional<Document> ReadJson(std::string_view path, std::string* error = nullptr) const;

    // Extensions tried, in order, for a path given without one.
    static constexpr std::string_view kExtensions[] = {".json", ".png", ".wav", ".ttf"};

private:
    // Empty when the path is acceptable, otherwise why not.
    static std::string Refusal(std::string_view path);

    std::filesystem::path root_;
};

}  // namespace engine
