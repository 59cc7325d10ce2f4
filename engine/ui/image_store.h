#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/ui/texture_id.h"

namespace engine {

// Pixels of one texture: RGBA8, top row first, straight alpha. `version` grows whenever
// the pixels change, so a renderer re-uploads only what changed.
struct Bitmap {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    uint64_t version = 1;
};

// The textures the UI draws with: pictures loaded from the content folder, images made in
// code (the glyph atlas, colour picker ramps). Id 0 always exists and is one white pixel.
class ImageStore : public Subsystem {
public:
    explicit ImageStore(World& world);

    // Folder that resource paths are resolved under (the content root).
    void SetRoot(std::filesystem::path root);
    const std::filesystem::path& root() const { return root_; }
    // Resource paths that start with `prefix` ("Saved/") are looked up under `folder`
    // instead, with the prefix taken off: pictures that live outside the content.
    void Mount(std::string prefix, std::filesystem::path folder);

    // Loads "Sprites/Icons/Coin" or "Sprites/Icons/Coin.png" under the root, once; later
    // calls return the cached id. A file that is missing or unreadable yields the white
    // texture and one log line (per path); so does a path that leaves the root.
    TextureId Load(std::string_view resourcePath);
    // Adds an image made in code. Sizes must match the pixel count, else the white texture.
    TextureId Create(std::string name, int width, int height, std::vector<uint8_t> rgba);
    // Replaces an image's pixels (any size). False for an unknown id, id 0 or a bad size.
    bool Update(TextureId id, int width, int height, std::vector<uint8_t> rgba);
    // Writes a block of pixels into an image in place (e.g. a new glyph in the atlas).
    bool UpdateRegion(TextureId id, int x, int y, int width, int height, const uint8_t* rgba);
    // Drops an image; its id resolves to nothing afterwards (renderers free theirs).
    void Release(TextureId id);

    const Bitmap* Get(TextureId id) const;
    // The id of an image by its name (path or Create name), or 0.
    TextureId Find(std::string_view name) const;
    // Ids in use, for renderers that walk everything once.
    std::vector<TextureId> Ids() const;

private:
    std::filesystem::path root_;
    std::vector<std::pair<std::string, std::filesystem::path>> mounts_;
    std::vector<std::unique_ptr<Bitmap>> images_;  // index = id; null once released
    std::unordered_map<std::string, TextureId> byName_;
    std::unordered_map<std::string, TextureId> loaded_;  // resource path -> id (0 when missing)
};

}  // namespace engine
