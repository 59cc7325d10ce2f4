#pragma once
#include <charconv>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace game {

// A number as JSON text wrote it.
struct JsonNumber {
    double value = 0;
    bool integer = false;  // written without fraction or exponent
};

// Walks JSON text in place, value by value, for readers that fill their own structures
// without building a tree. Only the first failure is kept, with the byte offset it was found at.
class JsonTextCursor {
public:
    JsonTextCursor(std::string_view text, int maxDepth)
        : p_(text.data()), begin_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth) {}

    // Keeps `why` (if it is the first failure) and returns false, so readers can `return Fail(..)`.
    bool Fail(const std::string& why);
    const std::string& error() const { return error_; }

    void SkipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    bool AtEnd() {
        SkipSpace();
        return p_ == end_;
    }
    // Whether the next value starts with `c` (after white space); reads nothing.
    bool NextIs(char c) { return !AtEnd() && *p_ == c; }
    bool NextIsNumber() { return !AtEnd() && (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')); }
    // The depth of the value being read: what a nested Object or Array inside it passes on.
    int depth() const { return depth_; }

    bool Expect(char c);

    // Reads an object, calling onKey(key) with the cursor at each field's value; onKey reads the
    // value (or skips it) and returns false on failure. A repeated field name is refused.
    template <typename OnKey>
    bool Object(int depth, OnKey onKey);
    // Reads a list, calling onElement() with the cursor at each element.
    template <typename OnElement>
    bool Array(int depth, OnElement onElement);

    bool SkipValue(int depth);
    // A number as JSON writes it; one out of double's range reads as HUGE_VAL.
    bool ReadNumber(JsonNumber& out);
    // Text with its escapes decoded; false without a failure when the next value is no text,
    // so the caller can say what it expected.
    bool ReadString(std::string& out);

private:
    bool Literal(std::string_view word);
    bool Hex4(uint32_t& out);
    bool Utf8Sequence(unsigned char lead, std::string& out);
    bool Escape(std::string& out);

    // Runs one value's reader at `depth`, so that nested readers know how deep they are.
    template <typename Read>
    bool AtDepth(int depth, Read read) {
        int saved = depth_;
        depth_ = depth;
        bool ok = read();
        depth_ = saved;
        return ok;
    }
    // After a field or element: true with `more` set on ',', else the closing `close` is expected.
    bool NextOrClose(char close, bool& more) {
        more = NextIs(',');
        if (!more) return Expect(close);
        ++p_;
        return true;
    }

    const char* p_;
    const char* begin_;
    const char* end_;
    int maxDepth_;
    int depth_ = 0;
    std::string error_;
};

template <typename OnKey>
bool JsonTextCursor::Object(int depth, OnKey onKey) {
    if (depth > maxDepth_) return Fail("nesting too deep");
    if (!NextIs('{')) return Fail("expected an object");
    ++p_;
    if (NextIs('}')) {
        ++p_;
        return true;
    }
    std::string key;
    // A parsed tree would keep only the last of a repeated key; our files never have one,
    // so it is damage, refused rather than guessed at.
    std::set<std::string> seen;
    for (bool more = true; more;) {
        SkipSpace();
        if (!ReadString(key)) return Fail("expected a field name");
        if (!seen.insert(key).second) return Fail("the field \"" + key.substr(0, 40) + "\" is given twice");
        if (!Expect(':')) return false;
        if (!AtDepth(depth + 1, [&] { return onKey(key); })) return false;
        if (!NextOrClose('}', more)) return false;
    }
    return true;
}

template <typename OnElement>
bool JsonTextCursor::Array(int depth, OnElement onElement) {
    if (depth > maxDepth_) return Fail("nesting too deep");
    if (!NextIs('[')) return Fail("expected a list");
    ++p_;
    if (NextIs(']')) {
        ++p_;
        return true;
    }
    for (bool more = true; more;) {
        if (!AtDepth(depth + 1, onElement)) return false;
        if (!NextOrClose(']', more)) return false;
    }
    return true;
}

// -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?; in the header, since templates are mostly numbers.
inline bool JsonTextCursor::ReadNumber(JsonNumber& out) {
    SkipSpace();
    const char* start = p_;
    auto digits = [&] {
        const char* d = p_;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        return p_ != d;
    };
    if (p_ != end_ && *p_ == '-') ++p_;
    if (p_ != end_ && *p_ == '0') {
        ++p_;
    } else if (!digits()) {
        p_ = start;
        return Fail("expected a number");
    }
    out.integer = true;
    if (p_ != end_ && *p_ == '.') {
        ++p_;
        out.integer = false;
        if (!digits()) return Fail("malformed number");
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
        ++p_;
        out.integer = false;
        if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
        if (!digits()) return Fail("malformed number");
    }
    auto r = std::from_chars(start, p_, out.value);
    if (r.ec == std::errc::result_out_of_range) {
        out.value = HUGE_VAL;  // refused by every range check
    } else if (r.ec != std::errc() || r.ptr != p_) {
        return Fail("malformed number");
    }
    return true;
}

}  // namespace game
