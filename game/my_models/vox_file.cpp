/*
 * Turns the bytes of a voxel file into models, a palette and placements, or into one error line
 * that names the chunk and its offset. The reader goes through MAIN's children once in file order,
 * pairing each SIZE with the next XYZI and storing scene nodes by id. Placement waits until all
 * chunks are in, since a node may name a child that comes later. Sizes and counts from the file
 * are compared with the bytes left before they are used, and the low-level byte reads rely on
 * that. Files without a palette get a generated one at the end.
 */
#include "game/my_models/vox_file.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

namespace game {

size_t VoxFile::VoxelCount() const {
    size_t n = 0;
    for (const auto& m : models) n += m.voxels.size();
    return n;
}

namespace {

// Offsets count from the start of the whole file, so messages can quote them directly. The content
// runs from content for contentSize bytes, and any children fill the rest up to end.
struct Chunk {
    std::string id;      // printable form, for messages
    size_t at = 0;       // offset of the chunk header
    size_t content = 0;  // offset of the content
    size_t contentSize = 0;
    size_t end = 0;  // one past the children
};

// A scene graph node as read; walked once every chunk is in.
struct SceneNode {
    char kind = 0;  // 'T' transform, 'G' group, 'S' shape
    std::vector<int> children;
    int model = -1;
    glm::ivec3 translation{0};
    std::string name;
};

// Serves one file only: the chunk methods fill shared members, and Read moves the result out. The
// first failure stops the parse, since every step returns false up the chain.
class VoxReader {
  public:
    explicit VoxReader(std::span<const uint8_t> b) : b_(b) {}

    std::optional<VoxFile> Read(std::string* error) {
        bool ok = ReadAll();
        if (!ok) {
            if (error) *error = error_;
            return std::nullopt;
        }
        return std::move(file_);
    }

  private:
    // Always returns false, so a check can store its message and leave in one statement.
    bool Fail(const Chunk& c, const std::string& what) {
        error_ = "chunk " + c.id + " at byte " + std::to_string(c.at) + ": " + what;
        return false;
    }
    // Puts the bytes together lowest first, whatever the machine's own order. It does no range
    // check: callers must know that at + 3 lies inside the data.
    uint32_t U32(size_t at) const {
        return uint32_t(b_[at]) | uint32_t(b_[at + 1]) << 8 | uint32_t(b_[at + 2]) << 16 |
               uint32_t(b_[at + 3]) << 24;
    }
    int32_t I32(size_t at) const { return int32_t(U32(at)); }

    // The chunk whose header starts at `at`, within [at, limit).
    bool ReadChunk(size_t at, size_t limit, Chunk* c) {
        c->at = at;
        c->id = "????";
        if (limit - at < 12) {
            c->id = "header";
            return Fail(*c, "cut short: " + std::to_string(limit - at) +
                                " bytes left, a chunk header needs 12");
        }
        for (int i = 0; i < 4; ++i) {
            char ch = char(b_[at + size_t(i)]);
            // Unprintable bytes show as '?' in messages. The dispatch compares this same form, and
            // its known ids are all printable.
            c->id[size_t(i)] = (ch >= 0x20 && ch < 0x7f) ? ch : '?';
        }
        // Held in 64 bits so that the two sizes can be added without wrapping.
        const uint64_t content = U32(at + 4), children = U32(at + 8);
        const uint64_t left = limit - at - 12;
        if (content > left)
            return Fail(*c, "its content size " + std::to_string(content) + " runs past the end (" +
                                std::to_string(left) + " bytes left)");
        // Checked after the content, so left - content cannot go below zero. With 40 bytes up to
        // the limit, 28 follow the header; a content of 16 leaves at most 12 for children.
        if (children > left - content)
            return Fail(*c, "its children size " + std::to_string(children) +
                                " runs past the end (" + std::to_string(left - content) +
                                " bytes left)");
        c->content = at + 12;
        c->contentSize = size_t(content);
        c->end = c->content + size_t(content + children);
        return true;
    }

    bool ReadAll() {
        Chunk file;
        file.id = "VOX";
        if (b_.size() < 8 || b_[0] != 'V' || b_[1] != 'O' || b_[2] != 'X' || b_[3] != ' ')
            return Fail(file, "not a voxel file (it does not start with \"VOX \")");
        if (b_.size() > kVoxMaxFileBytes)
            return Fail(
                file, "the file is larger than " + std::to_string(kVoxMaxFileBytes >> 20) + " MiB");
        file_.version = I32(4);
        Chunk main;
        if (!ReadChunk(8, b_.size(), &main)) return false;
        if (main.id != "MAIN") return Fail(main, "the first chunk must be MAIN");
        main_ = main;
        // Starts after MAIN's own content and ends where its children end, so bytes behind MAIN
        // are ignored. Each chunk is at least 12 bytes long, so the position moves forward on
        // every turn.
        for (size_t at = main.content + main.contentSize; at < main.end;) {
            Chunk c;
            if (!ReadChunk(at, main.end, &c) || !ReadOne(c)) return false;
            at = c.end;
        }
        // A SIZE still waiting here was the last model chunk in the file and never got its voxels.
        if (pendingSize_) return Fail(*pendingSize_, "SIZE without the XYZI that should follow it");
        return PlaceModels() && CheckVoxels();
    }

    bool ReadOne(const Chunk& c) {
        if (c.id == "SIZE") return ReadSize(c);
        if (c.id == "XYZI") return ReadXyzi(c);
        if (c.id == "RGBA") return ReadRgba(c);
        if (c.id == "nTRN" || c.id == "nGRP" || c.id == "nSHP") return ReadNode(c);
        return true;  // materials, layers, cameras, notes: nothing the import uses
    }

    // Only remembers the size; the model itself is made by the XYZI that follows. Skipped chunks
    // may stand between the two, but not another SIZE.
    bool ReadSize(const Chunk& c) {
        if (pendingSize_) return Fail(c, "a second SIZE before the XYZI of the first");
        if (c.contentSize < 12)
            return Fail(c, "content of " + std::to_string(c.contentSize) + " bytes, 12 expected");
        // Checking here is enough to bound the list, because every model needs a SIZE of its own.
        if (int(file_.models.size()) >= kVoxMaxModels)
            return Fail(c, "more than " + std::to_string(kVoxMaxModels) + " models");
        glm::ivec3 s(I32(c.content), I32(c.content + 4), I32(c.content + 8));
        for (int i = 0; i < 3; ++i)
            if (s[i] < 1 || s[i] > kVoxMaxSide)
                return Fail(c, "absurd dimensions " + std::to_string(s.x) + " x " +
                                   std::to_string(s.y) + " x " + std::to_string(s.z) +
                                   " (each side must be 1.." + std::to_string(kVoxMaxSide) + ")");
        pendingSize_ = c;
        size_ = s;
        return true;
    }

    bool ReadXyzi(const Chunk& c) {
        if (!pendingSize_) return Fail(c, "XYZI without a SIZE before it");
        // Cleared at once, so each SIZE serves exactly one XYZI.
        pendingSize_.reset();
        if (c.contentSize < 4)
            return Fail(c,
                        "content of " + std::to_string(c.contentSize) + " bytes, no voxel count");
        const uint64_t count = U32(c.content);
        // Whole four-byte records after the count: a content of 20 bytes has room for 4 voxels.
        // Extra bytes beyond the declared count are ignored.
        const uint64_t room = (c.contentSize - 4) / 4;
        if (count > room)
            return Fail(c, "truncated: " + std::to_string(count) + " voxels declared, room for " +
                               std::to_string(room));
        // Each side is at most 256, so the product is at most 16,777,216.
        const uint64_t allowed = uint64_t(size_.x) * uint64_t(size_.y) * uint64_t(size_.z);
        if (count > allowed)
            return Fail(c, std::to_string(count) + " voxels, more than its size " +
                               std::to_string(size_.x) + " x " + std::to_string(size_.y) + " x " +
                               std::to_string(size_.z) + " allows");
        VoxModel m;
        m.size = size_;
        // Reserved only after both checks, so the declared count cannot ask for more voxels than
        // the file holds.
        m.voxels.reserve(size_t(count));
        for (uint64_t k = 0; k < count; ++k) {
            const size_t at = c.content + 4 + size_t(k) * 4;
            VoxVoxel v{b_[at], b_[at + 1], b_[at + 2], b_[at + 3]};
            if (v.x >= size_.x || v.y >= size_.y || v.z >= size_.z)
                return Fail(c, "voxel " + std::to_string(k) + " at (" + std::to_string(v.x) + ", " +
                                   std::to_string(v.y) + ", " + std::to_string(v.z) +
                                   ") lies outside its size (byte " + std::to_string(at) + ")");
            // Index 0 is not a usable colour, so such voxels are dropped and only counted, for the
            // message given when nothing else remains.
            if (v.colour != 0)
                m.voxels.push_back(v);
            else
                ++zeroColour_;
        }
        if (!firstXyzi_) firstXyzi_ = c;
        // Added even when every voxel was dropped, because shape nodes refer to models by their
        // position in this list.
        file_.models.push_back(std::move(m));
        return true;
    }

    bool ReadRgba(const Chunk& c) {
        if (c.contentSize < 1024)
            return Fail(c, "palette of " + std::to_string(c.contentSize) + " bytes, 1024 expected");
        // Entry i of the chunk is colour index i + 1; the last entry has no index.
        for (size_t i = 0; i < 255; ++i)
            for (size_t k = 0; k < 4; ++k) file_.palette[i + 1][k] = b_[c.content + i * 4 + k];
        file_.hasPalette = true;
        return true;
    }

    // A cursor over one chunk's content for the scene graph's variable-length fields.
    struct Cursor {
        size_t at, end;
    };
    // Moves the cursor only on success. The cursor's end is the end of the chunk's content, so a
    // bad field cannot run on into the next chunk.
    bool TakeI32(const Chunk& c, Cursor& k, int32_t* out) {
        if (k.end - k.at < 4)
            return Fail(c, "field at byte " + std::to_string(k.at) + " runs past the chunk's end");
        *out = I32(k.at);
        k.at += 4;
        return true;
    }
    // Reads a count and then that many pairs of text, each with its length in front. With a null
    // out the pairs are still checked and stepped over, which leaves the cursor at the next field.
    bool TakeDict(const Chunk& c, Cursor& k, std::map<std::string, std::string>* out) {
        int32_t n = 0;
        const size_t dictAt = k.at;
        if (!TakeI32(c, k, &n)) return false;
        // An entry needs at least two four-byte lengths, so 3 entries need 24 bytes. This also
        // keeps 2 * n below within range.
        if (n < 0 || uint64_t(n) * 8 > k.end - k.at)
            return Fail(c, "dictionary at byte " + std::to_string(dictAt) + " claims " +
                               std::to_string(n) + " entries");
        std::string key;
        for (int32_t i = 0; i < 2 * n; ++i) {
            int32_t len = 0;
            const size_t strAt = k.at;
            if (!TakeI32(c, k, &len)) return false;
            if (len < 0 || uint64_t(len) > k.end - k.at)
                return Fail(c,
                            "text at byte " + std::to_string(strAt) + " runs past the chunk's end");
            std::string s(reinterpret_cast<const char*>(b_.data() + k.at), size_t(len));
            k.at += size_t(len);
            // Even turns hold a key and odd turns its value; a repeated key keeps the last value.
            if (i % 2 == 0)
                key = std::move(s);
            else if (out)
                (*out)[key] = std::move(s);
        }
        return true;
    }

    // Reads the id and attributes common to all three kinds, then the fields of its own kind.
    // Child ids are stored without a check, as those nodes may not have been read yet.
    bool ReadNode(const Chunk& c) {
        Cursor k{c.content, c.content + c.contentSize};
        int32_t id = 0;
        std::map<std::string, std::string> attrs;
        if (!TakeI32(c, k, &id) || !TakeDict(c, k, &attrs)) return false;
        if (nodes_.count(id)) return Fail(c, "node " + std::to_string(id) + " defined twice");
        SceneNode n;
        n.kind = c.id[1] == 'T' ? 'T' : c.id[1] == 'G' ? 'G' : 'S';
        if (attrs.count("_name")) n.name = attrs["_name"];
        int32_t a = 0, count = 0;
        if (n.kind == 'T') {
            int32_t child = 0, frames = 0;
            // The two fields between the child and the frame count are read into the same variable
            // just to step over them.
            if (!TakeI32(c, k, &child) || !TakeI32(c, k, &a) || !TakeI32(c, k, &a) ||
                !TakeI32(c, k, &frames))
                return false;
            n.children.push_back(child);
            std::map<std::string, std::string> frame;
            // Only the first frame is used; later ones are left unread.
            if (frames >= 1 && !TakeDict(c, k, &frame)) return false;
            if (frame.count("_t")) {
                int x = 0, y = 0, z = 0;
                // Text that is not three integers, or a value of 1,048,576 or more either way,
                // leaves the translation at zero and does not fail the file. The bound also keeps
                // the sum along a path of at most 65 nodes well inside an int.
                if (std::sscanf(frame["_t"].c_str(), "%d %d %d", &x, &y, &z) == 3 &&
                    std::abs(x) < (1 << 20) && std::abs(y) < (1 << 20) && std::abs(z) < (1 << 20))
                    n.translation = {x, y, z};
            }
        } else {
            if (!TakeI32(c, k, &count)) return false;
            // Each entry takes at least four bytes. Dividing the space left, not multiplying the
            // count, keeps the test free of overflow.
            if (count < 0 || uint64_t(count) > (k.end - k.at) / 4)
                return Fail(c, "node " + std::to_string(id) + " claims " + std::to_string(count) +
                                   " entries");
            for (int32_t i = 0; i < count; ++i) {
                if (!TakeI32(c, k, &a)) return false;
                if (n.kind == 'G')
                    n.children.push_back(a);
                else if (i == 0)
                    n.model = a;
                // Every model entry of a shape carries its own dictionary, which must be consumed
                // even for the entries that are not used, or the next read would start in the
                // wrong place.
                if (n.kind == 'S' && !TakeDict(c, k, nullptr)) return false;
            }
            // Compared with the models read so far, so a shape must come after the XYZI it names.
            // A shape with no entries still has model -1 and fails here too.
            if (n.kind == 'S' && (n.model < 0 || n.model >= int(file_.models.size())))
                return Fail(c, "shape node " + std::to_string(id) + " names model " +
                                   std::to_string(n.model) + " of " +
                                   std::to_string(file_.models.size()));
        }
        nodes_[id] = std::move(n);
        return true;
    }

    // Walks the scene graph from node 0, adding up translations down to each shape. A model
    // no shape names stays where it is; one named twice is placed at its first use.
    bool PlaceModels() {
        // Without a node 0 there is no starting point, and the models keep a zero translation.
        if (nodes_.empty() || !nodes_.count(0)) return true;
        std::set<int> placed;
        std::set<int> onPath;
        struct Step {
            int node;
            glm::ivec3 at;
            std::string name;
        };
        // An explicit stack takes the place of recursion. Each step carries the translation and
        // name gathered above the node, so nothing has to be undone on the way back.
        std::vector<std::pair<Step, int>> stack{{{0, glm::ivec3(0), ""}, 0}};
        while (!stack.empty()) {
            auto [step, depth] = stack.back();
            stack.pop_back();
            auto it = nodes_.find(step.node);
            // A child id that no chunk defined, or a node more than 64 levels down, is passed over
            // without an error.
            if (it == nodes_.end() || depth > 64) continue;
            if (!onPath.insert(step.node).second)
                continue;  // a node reached twice (or a loop) counts once
            const SceneNode& n = it->second;
            glm::ivec3 at = step.at + n.translation;
            // The nearest name wins: an unnamed shape under a transform called "body" becomes
            // "body", unless a node between them has a name.
            std::string name = n.name.empty() ? step.name : n.name;
            // Translations add up on the way down, so (10, 0, 0) above (0, 5, 2) puts the model at
            // (10, 5, 2). Later shapes that name the same model change nothing.
            if (n.kind == 'S' && placed.insert(n.model).second) {
                VoxModel& m = file_.models[size_t(n.model)];
                m.translation = at;
                m.name = name;
            }
            for (int child : n.children) stack.push_back({{child, at, name}, depth + 1});
        }
        return true;
    }

    // One voxel in any model is enough, so empty models may stand beside filled ones. The two
    // messages tell a file with only unusable colours from one with no voxels at all.
    bool CheckVoxels() {
        if (file_.VoxelCount() > 0) return true;
        if (zeroColour_ > 0 && firstXyzi_)
            return Fail(*firstXyzi_,
                        "every voxel uses colour index 0, which the format leaves unused");
        return Fail(main_, "no voxels");
    }

    std::span<const uint8_t> b_;
    VoxFile file_;
    std::string error_;
    Chunk main_;
    std::optional<Chunk> pendingSize_;
    std::optional<Chunk> firstXyzi_;
    glm::ivec3 size_{0};
    size_t zeroColour_ = 0;
    std::map<int, SceneNode> nodes_;
};

// A stand-in palette for files without an RGBA chunk: evenly spread, clearly different hues
// at a few lightness levels.
void FillFallbackPalette(VoxFile& f) {
    for (int i = 1; i < 256; ++i) {
        // Steps of about 137.5 degrees around the colour circle keep neighbouring indices far
        // apart. Dividing by 60 gives the sector, 0 to 6, that picks the channel order below.
        float h = std::fmod(float(i) * 137.508f, 360.0f) / 60.0f;
        // Brightness cycles through 0.55, 0.70 and 0.85. Index 3 has h of about 0.875 and v of
        // 0.55, so x is about 0.48 and the colour is (140, 123, 0).
        float v = 0.55f + 0.15f * float(i % 3);
        float x = v * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
        glm::vec3 rgb = h < 1   ? glm::vec3(v, x, 0)
                        : h < 2 ? glm::vec3(x, v, 0)
                        : h < 3 ? glm::vec3(0, v, x)
                        : h < 4 ? glm::vec3(0, x, v)
                        : h < 5 ? glm::vec3(x, 0, v)
                                : glm::vec3(v, 0, x);
        for (int k = 0; k < 3; ++k)
            f.palette[size_t(i)][size_t(k)] = uint8_t(std::lround(rgb[k] * 255.0f));
        f.palette[size_t(i)][3] = 255;
    }
}

}  // namespace

std::optional<VoxFile> ReadVoxFile(std::span<const uint8_t> bytes, std::string* error) {
    auto f = VoxReader(bytes).Read(error);
    // hasPalette stays false, so a caller can still tell that these colours did not come from the
    // file.
    if (f && !f->hasPalette) FillFallbackPalette(*f);
    return f;
}

std::optional<VoxFile> ReadVoxFile(const std::string& path, std::string* error) {
    // Opened at the end so that the position gives the size, which is checked before any memory is
    // taken for the content.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        if (error) *error = "cannot open the file";
        return std::nullopt;
    }
    const std::streamoff size = in.tellg();
    if (size < 0 || uint64_t(size) > kVoxMaxFileBytes) {
        if (error)
            *error = "chunk VOX at byte 0: the file is larger than " +
                     std::to_string(kVoxMaxFileBytes >> 20) + " MiB";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        if (error) *error = "cannot read the file";
        return std::nullopt;
    }
    // An empty file also gets this far and is refused by the check on the first eight bytes.
    return ReadVoxFile(std::span<const uint8_t>(bytes), error);
}

}  // namespace game
