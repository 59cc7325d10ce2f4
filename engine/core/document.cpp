/*
 * Turns JSON text into an ordered Document and back, and separately tells whether a text repeats a
 * key. Both readers run the library's event parser with their own handler: Builder assembles
 * values on a stack of frames, while RepeatFinder tracks just the keys of the open objects. A
 * handler that returns false ends the parse, which is how the depth limit and the first repeat
 * stop it early. Exceptions are caught at the two entry points and come back as nullopt or false.
 */
#include "engine/core/document.h"

#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Builds the tree bottom-up: members are gathered in plain vectors and moved into the
// object once it is complete. Inserting into an ordered object member by member would
// copy whole subtrees every time its storage grows (its keys are const).
class Builder : public nlohmann::json_sax<Document> {
public:
    Document result;
    std::string error;

    bool null() override { return Put(Document()); }
    bool boolean(bool v) override { return Put(Document(v)); }
    bool number_integer(number_integer_t v) override { return Put(Document(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Put(Document(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Put(Document(v)); }
    bool string(string_t& v) override { return Put(Document(std::move(v))); }
    bool binary(binary_t& v) override { return Put(Document::binary(std::move(v))); }

    bool start_object(std::size_t) override { return Push(true); }
    bool key(string_t& k) override {
        frames_[depth_ - 1].key = std::move(k);
        return true;
    }
    // depth_ drops before Put, so the finished object lands in the enclosing container, or in
    // result at depth 0. The reference f stays valid because Put appends inside a frame and never
    // grows frames_ itself.
    bool end_object() override {
        Frame& f = frames_[--depth_];
        Document obj = Document::object();
        auto& members = obj.get_ref<Document::object_t&>();
        // Room for all members up front means no regrowth, which would also leave the string_view
        // keys of the index below dangling.
        members.reserve(f.members.size());
        // Up to 16 members a linear search for repeats is enough; beyond that the index keeps the
        // work from growing with the square of the count.
        if (f.members.size() <= 16) {
            for (auto& [k, v] : f.members) AddMember(members, std::move(k), std::move(v));
        } else {
            std::unordered_map<std::string_view, size_t> at;
            for (auto& [k, v] : f.members) {
                // The index holds positions in `members`, not in f.members, whose positions run
                // ahead once a key has repeated.
                auto [it, fresh] = at.try_emplace(k, members.size());
                if (fresh) {
                    members.emplace_back(std::move(k), std::move(v));
                    // The key now lives in the object; point the index at that copy.
                    at.erase(it);
                    at.emplace(members.back().first, members.size() - 1);
                } else {
                    (members.begin() + std::ptrdiff_t(it->second))->second = std::move(v);
                }
            }
        }
        // clear() keeps the capacity for the next object at this depth.
        f.members.clear();
        return Put(std::move(obj));
    }
    bool start_array(std::size_t) override { return Push(false); }
    bool end_array() override {
        Frame& f = frames_[--depth_];
        Document arr = Document::array();
        arr.get_ref<Document::array_t&>() = std::move(f.items);
        // The standard does not promise that a moved-from vector is empty, and the next array at
        // this depth must start with no items.
        f.items = {};
        return Put(std::move(arr));
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        error = ex.what();
        return false;
    }

private:
    // A repeated key keeps its first place and takes the last value, as the library does.
    static void AddMember(Document::object_t& members, std::string&& k, Document&& v) {
        for (auto& m : members) {
            if (m.first == k) {
                // So a:1, b:2, a:3 ends as a:3, b:2.
                m.second = std::move(v);
                return;
            }
        }
        members.emplace_back(std::move(k), std::move(v));
    }

    struct Frame {
        bool isObject = false;
        // Name waiting for its value. A nested container works in the next frame, so this one
        // survives until that container is complete and Put takes it.
        std::string key;
        std::vector<std::pair<std::string, Document>> members;
        std::vector<Document> items;
    };

    bool Push(bool isObject) {
        // depth_ counts the containers already open: with a limit of 256 the 256th still opens
        // (255 before it) and the 257th is refused.
        if (depth_ >= size_t(kMaxDocumentDepth)) {
            error = "nesting deeper than " + std::to_string(kMaxDocumentDepth) + " levels";
            return false;
        }
        // Growing may move the frames, so no Frame reference may be held across a Push.
        if (frames_.size() <= depth_) frames_.emplace_back();
        frames_[depth_].isObject = isObject;
        ++depth_;
        return true;
    }
    bool Put(Document&& v) {
        if (depth_ == 0) {
            result = std::move(v);
            return true;
        }
        Frame& f = frames_[depth_ - 1];
        if (f.isObject) {
            f.members.emplace_back(std::move(f.key), std::move(v));
        } else {
            f.items.push_back(std::move(v));
        }
        return true;
    }

    std::vector<Frame> frames_;  // reused by depth; never shrinks while parsing
    size_t depth_ = 0;
};

// Keys seen in each open object; stops at the first repeat.
class RepeatFinder : public nlohmann::json_sax<Document> {
public:
    bool repeated = false;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override {
        open_.emplace_back();
        return true;
    }
    bool key(string_t& k) override {
        // Assigning on every key is enough: the first repeat returns false and ends the parse, so
        // no later key can reset the flag.
        repeated = !open_.back().insert(k).second;
        return !repeated;
    }
    bool end_object() override {
        open_.pop_back();
        return true;
    }
    // Arrays need no key set of their own. Each object inside one opens a fresh set, so
    // [{"a":1},{"a":2}] has no repeat.
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    std::vector<std::set<std::string>> open_;
};

}  // namespace

bool HasRepeatedKey(std::string_view text) {
    RepeatFinder finder;
    try {
        Document::sax_parse(text.begin(), text.end(), &finder);
    } catch (const std::exception&) {
        return false;
    }
    return finder.repeated;
}

std::optional<Document> ParseDocument(std::string_view text, std::string* error, bool ignoreTrailing) {
    Builder builder;
    bool ok = false;
    try {
        ok = Document::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json,
                                 /*strict=*/!ignoreTrailing);
    } catch (const std::exception& e) {
        builder.error = e.what();
        ok = false;
    }
    if (!ok) {
        // The text is empty only if the parse failed without the handler or an exception giving a
        // reason.
        if (error) *error = builder.error.empty() ? "malformed JSON" : builder.error;
        return std::nullopt;
    }
    return std::move(builder.result);
}

std::string DumpDocument(const Document& doc) {
    return doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine
