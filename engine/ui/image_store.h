#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/ui/texture_id.h"

namespace engine {

class ImagePrefetcher;

// Rows [top, bottom) of a bitmap, top row first.
struct RowSpan {
    int top = 0, bottom = 0;
    bool empty() const { return bottom <= top; }
};

// Pixels of one texture: RGBA8, top row first, straight alpha. `version` grows whenever
// the pixels change, so a renderer re-uploads only what changed: the rows written in place
// since the version it holds when the recent history covers it (a new glyph in the atlas
// sends a few rows, not the whole atlas), else the whole bitmap.
struct Bitmap {
    static constexpr size_t kKeptChanges = 32;
    struct Change {
        uint64_t version;
        RowSpan rows;
    };

    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    uint64_t version = 1;
    // Handed out before its pixels: they are being decoded and come within a few frames. A
    // renderer draws nothing for it meanwhile.
    bool arriving = false;
    // From this version on every in-place change is in `changes` (oldest first).
    uint64_t changesFrom = 1;
    std::vector<Change> changes;

    // The rows changed after `held`: empty when nothing changed; nullopt when only the whole
    // bitmap will do (replaced since, or older than the history kept).
    std::optional<RowSpan> RowsChangedSince(uint64_t held) const;
    // Records an in-place change of the rows (and bumps the version).
    void NoteRowsChanged(RowSpan rows);
    // Records that every pixel changed (and bumps the version).
    void NoteReplaced();
};

// The textures the UI draws with: pictures loaded from the content folder, images made in
// code (the glyph atlas, colour picker ramps). Id 0 always exists and is one white pixel.
class ImageStore : public Subsystem {
public:
    explicit ImageStore(World& world);
    // With a worker of the caller's (tests hold its reads up).
    ImageStore(World& world, std::unique_ptr<ImagePrefetcher> prefetcher);
    ~ImageStore() override;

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
    // Queues the picture to be read and decoded on the store's worker thread (one, taking
    // them in turn), so that a Load of it soon after (a screen about to come up) does not
    // decode it in its frame. Such a Load never waits: a picture not decoded yet is handed
    // out at once with the size its file's header gives, `arriving`, and its pixels are put
    // in at the start of the first frame after the worker is done (only a header the Load
    // cannot read makes it decode the picture itself). Pictures loaded or queued already are
    // left alone; what the path leads to is read when it is queued. True when queued now.
    bool Prefetch(std::string_view resourcePath);
    // Prefetch of every PNG picture directly in the folder `resourceFolder` ("Sprites/UI"),
    // each under its path without the extension (as Load is called), in name order. For a
    // screen whose pictures are known only by where they live. Returns how many were queued.
    size_t PrefetchFolder(std::string_view resourceFolder);
    // Pictures queued or being decoded on the worker.
    size_t PrefetchesUnderWay() const;
    // Pictures handed out whose pixels have not come yet.
    size_t Arriving() const { return arriving_.size(); }
    // Waits for every arriving picture's pixels (a still that is read back, a repeatable run).
    void FinishArriving();
    // Puts in the pixels the worker has finished.
    void PreUpdate() override;
    double SecondsUntilDue() const override;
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
    // Where a resource path leads (mounts applied); empty when the path leaves its root.
    std::filesystem::path Resolve(std::string_view resourcePath) const;
    // The file behind a resource path (Resolve, ".png" added when missing).
    std::filesystem::path FileFor(const std::string& key) const;
    // A prefetched picture handed out before its pixels; 0 when its header cannot be read.
    TextureId HandOutArriving(const std::string& key);
    // Puts the decoded pixels into an arriving picture (decoding them here when the worker
    // gave nothing).
    void PutPixels(const std::string& key, TextureId id);

    std::filesystem::path root_;
    std::vector<std::pair<std::string, std::filesystem::path>> mounts_;
    std::vector<std::unique_ptr<Bitmap>> images_;  // index = id; null once released
    std::unordered_map<std::string, TextureId> byName_;
    std::unordered_map<std::string, TextureId> loaded_;  // resource path -> id (0 when missing)
    std::unordered_map<std::string, TextureId> arriving_;  // resource path -> id
    std::unique_ptr<ImagePrefetcher> prefetcher_;
};

}  // namespace engine
