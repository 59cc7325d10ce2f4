/*
 * Owns the bitmaps the UI draws with and finds them by id, path or name. An id is an index into
 * images_, and a released slot stays empty, so an old id never comes to mean another picture. Load
 * tries its cache, then the worker's result, then decodes on the spot; a picture still with the
 * worker is handed out with only its size, and PreUpdate or FinishArriving puts the pixels in
 * later. Changes to existing pixels raise the bitmap's version, from which a renderer learns which
 * rows to send again.
 */
#include "engine/ui/image_store.h"

#include <algorithm>
#include <cstring>

#include "engine/log/log.h"
#include "engine/time/frame_stats.h"
#include "engine/ui/image_prefetcher.h"

namespace engine {

namespace {
// Resource paths come from content files: keep them inside the root.
bool SafeRelative(const std::filesystem::path& p) {
    // On Windows a path like "C:pic" is not absolute yet names a drive, and joining it to a base
    // on another drive would replace that base, so the root name is tested separately.
    if (p.empty() || p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}
}  // namespace

ImageStore::ImageStore(World& world) : ImageStore(world, std::make_unique<ImagePrefetcher>()) {}

ImageStore::ImageStore(World& world, std::unique_ptr<ImagePrefetcher> prefetcher)
    : Subsystem(world), prefetcher_(std::move(prefetcher)) {
    // Added first so that it gets index 0, the id failed loads and lookups return.
    auto white = std::make_unique<Bitmap>();
    white->name = "white";
    white->width = white->height = 1;
    white->rgba = {255, 255, 255, 255};
    images_.push_back(std::move(white));
}

void ImageStore::SetRoot(std::filesystem::path root) {
    FinishArriving();  // handed out already: read from where its path led when it was asked for
    root_ = std::move(root);
    prefetcher_->DropAll();  // read under the old root
    // Misses recorded against the old root may exist under the new one.
    std::erase_if(loaded_, [](const auto& kv) { return kv.second == kWhiteTexture; });
}

void ImageStore::Mount(std::string prefix, std::filesystem::path folder) {
    FinishArriving();
    mounts_.emplace_back(std::move(prefix), std::move(folder));
    prefetcher_->DropAll();  // a path may lead elsewhere now
}

// Defined here because the header only declares ImagePrefetcher, and unique_ptr needs the full
// type to destroy it.
ImageStore::~ImageStore() = default;

std::filesystem::path ImageStore::Resolve(std::string_view resourcePath) const {
    // The first matching mount wins, in the order they were added. With "Saved/" mounted,
    // "Saved/a" becomes "a" under that folder; the check for leaving the base runs on what
    // remains.
    std::filesystem::path base = root_;
    for (const auto& [prefix, folder] : mounts_)
        if (resourcePath.substr(0, prefix.size()) == prefix) {
            base = folder;
            resourcePath.remove_prefix(prefix.size());
            break;
        }
    std::filesystem::path rel(resourcePath);
    if (!SafeRelative(rel)) return {};
    return base / rel;
}

std::filesystem::path ImageStore::FileFor(const std::string& key) const {
    std::filesystem::path file = Resolve(key);
    if (file.empty()) return file;
    std::error_code ec;
    // The ending is appended, not swapped: "Icons/v1.2" becomes "Icons/v1.2.png" unless a file of
    // the exact name exists.
    if (!std::filesystem::is_regular_file(file, ec) && file.extension() != ".png") file += ".png";
    return file;
}

bool ImageStore::Prefetch(std::string_view resourcePath) {
    std::string key(resourcePath);
    if (loaded_.count(key) || prefetcher_->Has(key)) return false;
    std::filesystem::path file = FileFor(key);
    if (file.empty()) return false;  // Load refuses it, with its log line
    return prefetcher_->Queue(key, std::move(file));  // when refused, Load decodes it itself
}

size_t ImageStore::PrefetchFolder(std::string_view resourceFolder) {
    std::string folder(resourceFolder);
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    // "/." so that a mount's own folder ("Saved/") resolves like any folder inside it.
    const std::filesystem::path place = Resolve(folder + "/.");
    if (place.empty()) return 0;
    std::vector<std::string> names;
    std::error_code ec;
    // A missing or unreadable folder sets ec and yields no names, so the result is 0 rather than
    // an exception.
    for (std::filesystem::directory_iterator it(place, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kindError;
        if (it->path().extension() == ".png" && it->is_regular_file(kindError)) names.push_back(it->path().stem().string());
    }
    // Directory order is unspecified; sorting makes the worker's order repeatable.
    std::sort(names.begin(), names.end());
    size_t queued = 0;
    for (const std::string& name : names) queued += Prefetch(folder + "/" + name) ? 1 : 0;
    return queued;
}

size_t ImageStore::PrefetchesUnderWay() const { return prefetcher_->UnderWay(); }

TextureId ImageStore::Load(std::string_view resourcePath) {
    // The text is the key exactly as given, so "Coin" and "Coin.png" are cached as two pictures. A
    // Load profits from a Prefetch only if both use the same spelling.
    std::string key(resourcePath);
    if (auto it = loaded_.find(key); it != loaded_.end()) return it->second;

    if (prefetcher_->Has(key) && !prefetcher_->Done(key)) {
        // White means the header could not be read. The code below then takes the job back, or
        // waits if the worker is already on it.
        if (TextureId id = HandOutArriving(key)) return id;
    }
    TextureId id = kWhiteTexture;
    std::optional<DecodedFile> decoded = prefetcher_->Take(key);
    // The path is worked out only when the worker gave nothing, since a result needs no file.
    std::filesystem::path file = decoded ? std::filesystem::path() : FileFor(key);
    if (!decoded && file.empty()) {
        Log().warn("image path refused: \"{}\"", key);
    } else {
        if (!decoded) {
            FrameStats::Span span(world(), "picture decode");
            decoded = ReadAndDecodePicture(file);
        }
        if (!decoded->image) {
            Log().warn("image not found or unreadable: \"{}\" ({})", key, decoded->why);
        } else {
            id = Create(key, decoded->image->width, decoded->image->height, std::move(decoded->image->rgba));
        }
    }
    // Failures are cached as well, so a bad path is tried and logged once, until SetRoot forgets
    // it.
    loaded_[key] = id;
    return id;
}

TextureId ImageStore::HandOutArriving(const std::string& key) {
    const std::filesystem::path file = FileFor(key);
    const std::optional<ImageSize> size = file.empty() ? std::nullopt : ReadPictureSize(file);
    if (!size) return kWhiteTexture;
    auto img = std::make_unique<Bitmap>();
    img->name = key;
    img->width = size->width;
    img->height = size->height;
    // The pixel array stays empty until PutPixels runs. The key also stays with the prefetcher,
    // which is how PutPixels collects the result.
    img->arriving = true;
    const TextureId id = TextureId(images_.size());
    byName_[key] = id;
    images_.push_back(std::move(img));
    loaded_[key] = id;
    arriving_[key] = id;
    return id;
}

void ImageStore::PutPixels(const std::string& key, TextureId id) {
    // Waits if the worker is in the middle of this picture. One still in the queue is withdrawn
    // and decoded here, so FinishArriving does not depend on the queue's order.
    std::optional<DecodedFile> decoded = prefetcher_->Take(key);
    if (!decoded) {
        FrameStats::Span span(world(), "picture decode");
        decoded = ReadAndDecodePicture(FileFor(key));
    }
    Bitmap* img = id < images_.size() ? images_[id].get() : nullptr;
    if (!img) return;  // released meanwhile
    img->arriving = false;
    if (decoded->image) {
        img->width = decoded->image->width;
        img->height = decoded->image->height;
        img->rgba = std::move(decoded->image->rgba);
    } else {
        // Its size was handed out already: it stays, see-through.
        Log().warn("image not found or unreadable: \"{}\" ({})", key, decoded->why);
        img->rgba.assign(size_t(img->width) * size_t(img->height) * 4, 0);
    }
    // Raises the version, so a renderer that saw the empty bitmap knows to fetch all of it.
    img->NoteReplaced();
}

void ImageStore::PreUpdate() {
    for (auto it = arriving_.begin(); it != arriving_.end();) {
        // Skipping unfinished pictures keeps the frame from waiting in Take.
        if (!prefetcher_->Done(it->first)) {
            ++it;
            continue;
        }
        PutPixels(it->first, it->second);
        it = arriving_.erase(it);
    }
}

void ImageStore::FinishArriving() {
    if (arriving_.empty()) return;
    FrameStats::Span span(world(), "picture wait");
    for (const auto& [key, id] : arriving_) PutPixels(key, id);
    arriving_.clear();
}

// Due at once while pictures are on their way, because PreUpdate is what puts their pixels in.
double ImageStore::SecondsUntilDue() const { return arriving_.empty() ? kNothingDue : 0.0; }

std::optional<RowSpan> Bitmap::RowsChangedSince(uint64_t held) const {
    if (held == version) return RowSpan{};
    if (held < changesFrom || held > version) return std::nullopt;
    // Starts inside out, so the first change sets both ends. If version 4 changed rows 10 to 20
    // and version 5 rows 40 to 50, a holder of 3 gets 10 to 50, gap included, and a holder of 4
    // gets 40 to 50.
    RowSpan rows{height, 0};
    for (const Change& c : changes) {
        if (c.version <= held) continue;
        rows.top = std::min(rows.top, c.rows.top);
        rows.bottom = std::max(rows.bottom, c.rows.bottom);
    }
    return rows;
}

void Bitmap::NoteRowsChanged(RowSpan rows) {
    ++version;
    changes.push_back({version, rows});
    // Starting at version 1, the 33rd change makes version 34 and drops the entry for 2. A holder
    // of 2 still gets its rows; a holder of 1 must take the whole bitmap.
    if (changes.size() > kKeptChanges) {
        // A holder of the dropped change's version still finds everything after it.
        changesFrom = changes.front().version;
        changes.erase(changes.begin());
    }
}

void Bitmap::NoteReplaced() {
    ++version;
    // Every older version now lies before the history, so RowsChangedSince answers nullopt for it.
    changesFrom = version;
    changes.clear();
}

TextureId ImageStore::Create(std::string name, int width, int height, std::vector<uint8_t> rgba) {
    // Widened before multiplying, so large sides do not overflow int.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        Log().warn("image \"{}\" refused: {}x{} with {} bytes", name, width, height, rgba.size());
        return kWhiteTexture;
    }
    auto img = std::make_unique<Bitmap>();
    img->name = std::move(name);
    img->width = width;
    img->height = height;
    img->rgba = std::move(rgba);
    TextureId id = TextureId(images_.size());
    // A repeated name leads to the newest image; the older one stays reachable by its id.
    byName_[img->name] = id;
    images_.push_back(std::move(img));
    return id;
}

bool ImageStore::Update(TextureId id, int width, int height, std::vector<uint8_t> rgba) {
    // The white pixel is shared by everything that failed to load, so it cannot be changed.
    if (id == kWhiteTexture || id >= images_.size() || !images_[id]) return false;
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return false;
    Bitmap& img = *images_[id];
    img.width = width;
    img.height = height;
    img.rgba = std::move(rgba);
    img.NoteReplaced();
    return true;
}

bool ImageStore::UpdateRegion(TextureId id, int x, int y, int width, int height, const uint8_t* rgba) {
    if (id == kWhiteTexture || id >= images_.size() || !images_[id] || !rgba) return false;
    Bitmap& img = *images_[id];
    // A block that sticks out is refused whole, not clipped.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > img.width || y + height > img.height) return false;
    for (int row = 0; row < height; ++row) {
        // Source rows are packed tightly, while target rows are a full image width apart. For a
        // 4x2 block at (8, 3) in a 256-wide image, the second row goes from byte 16 to byte (4 *
        // 256 + 8) * 4 = 4128.
        std::memcpy(&img.rgba[(size_t(y + row) * size_t(img.width) + size_t(x)) * 4],
                    rgba + size_t(row) * size_t(width) * 4, size_t(width) * 4);
    }
    img.NoteRowsChanged({y, y + height});
    return true;
}

void ImageStore::Release(TextureId id) {
    if (id == kWhiteTexture || id >= images_.size() || !images_[id]) return;
    auto it = byName_.find(images_[id]->name);
    // A later image may have taken the name over, and its entry must survive.
    if (it != byName_.end() && it->second == id) byName_.erase(it);
    // With the path forgotten, the next Load reads the file again and gives it a new id.
    std::erase_if(loaded_, [id](const auto& kv) { return kv.second == id; });
    std::erase_if(arriving_, [id](const auto& kv) { return kv.second == id; });
    // Comes last because the name is read from the bitmap above. The slot itself stays, or every
    // later id would shift.
    images_[id].reset();
}

const Bitmap* ImageStore::Get(TextureId id) const { return id < images_.size() ? images_[id].get() : nullptr; }

TextureId ImageStore::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? kWhiteTexture : it->second;
}

std::vector<TextureId> ImageStore::Ids() const {
    std::vector<TextureId> out;
    for (size_t i = 0; i < images_.size(); ++i) {
        if (images_[i]) out.push_back(TextureId(i));
    }
    return out;
}

}  // namespace engine
