/*
 * Checks and decodes JSON text with a single pointer that moves forward over the caller's buffer,
 * which must outlive the cursor. SkipValue dispatches on the first character and recurses through
 * Object and Array, while ReadString hands escapes to Escape and bytes from 0x80 up to
 * Utf8Sequence. A failure travels up as false through every caller, and the text of the first one
 * stays in error_.
 */
#include "game/model/json_text_cursor.h"

namespace game {

namespace {

// Each extra byte carries six bits, so U+00E9 becomes 0xC3 0xA9. Surrogates are not checked here:
// Escape has refused lone halves and joined pairs before it calls.
void AppendUtf8(std::string& s, uint32_t c) {
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xF0 | (c >> 18));
        s += char(0x80 | ((c >> 12) & 0x3F));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

bool JsonTextCursor::Fail(const std::string& why) {
    // An inner reader fails before its caller does, so its more exact reason wins: after
    // "unterminated text" in a key, Object's "expected a field name" is dropped.
    if (error_.empty()) error_ = why + " (at byte " + std::to_string(p_ - begin_) + ")";
    return false;
}

bool JsonTextCursor::Expect(char c) {
    if (!NextIs(c)) return Fail(std::string("expected '") + c + "'");
    ++p_;
    return true;
}

bool JsonTextCursor::SkipValue(int depth) {
    // Bounds the recursion, and with it the stack that hostile or damaged nesting could use. With
    // a limit of 2 and a start at 0, depths 0 to 2 pass and 3 is refused.
    if (depth > maxDepth_) return Fail("nesting too deep");
    if (AtEnd()) return Fail("expected a value");
    switch (*p_) {
        // Skipped content is still read in full, so a repeated field name or malformed text inside
        // it fails here too.
        case '{': return Object(depth, [&](const std::string&) { return SkipValue(depth + 1); });
        case '[': return Array(depth, [&] { return SkipValue(depth + 1); });
        case '"': {
            std::string ignored;
            return ReadString(ignored);
        }
        case 't': return Literal("true");
        case 'f': return Literal("false");
        case 'n': return Literal("null");
        default: {
            JsonNumber n;
            return ReadNumber(n);
        }
    }
}

bool JsonTextCursor::Literal(std::string_view word) {
    // The length is compared first, so the view never reaches past the end of the text. What
    // follows the word is left for the next read to judge.
    if (size_t(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return Fail("expected a value");
    p_ += word.size();
    return true;
}

bool JsonTextCursor::Hex4(uint32_t& out) {
    // Fails without a message; Escape supplies it.
    if (end_ - p_ < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
        char c = *p_++;
        out <<= 4;
        if (c >= '0' && c <= '9') out |= uint32_t(c - '0');
        else if (c >= 'a' && c <= 'f') out |= uint32_t(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') out |= uint32_t(c - 'A' + 10);
        else return false;
    }
    return true;
}

// The rest of a UTF-8 sequence whose first byte `lead` was read; the well-formed sequences
// of RFC 3629 only (no overlong forms, no surrogates, nothing above U+10FFFF), as any JSON
// reader takes them.
bool JsonTextCursor::Utf8Sequence(unsigned char lead, std::string& out) {
    // The second byte's range narrows for four leads: E0 starts at A0 and F0 at 90 to shut out
    // overlong forms, ED stops at 9F to shut out surrogates, and F4 stops at 8F to stay within
    // U+10FFFF. Later bytes use 80 to BF.
    int more = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) more = 1;
    else if (lead >= 0xE0 && lead <= 0xEF) more = 2, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4) more = 3, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    else return false;
    out += char(lead);
    for (int i = 0; i < more; ++i) {
        if (p_ == end_) return false;
        const auto b = static_cast<unsigned char>(*p_);
        if (b < (i == 0 ? low : 0x80) || b > (i == 0 ? high : 0xBF)) return false;
        out += char(b);
        ++p_;
    }
    return true;
}

// The escape after a backslash; \u escapes join surrogate pairs and refuse lone halves.
bool JsonTextCursor::Escape(std::string& out) {
    if (p_ == end_) return Fail("unterminated text");
    char e = *p_++;
    switch (e) {
        case '"': out += '"'; return true;
        case '\\': out += '\\'; return true;
        case '/': out += '/'; return true;
        case 'b': out += '\b'; return true;
        case 'f': out += '\f'; return true;
        case 'n': out += '\n'; return true;
        case 'r': out += '\r'; return true;
        case 't': out += '\t'; return true;
        case 'u': break;
        default: return Fail("malformed escape");
    }
    uint32_t cp = 0;
    if (!Hex4(cp)) return Fail("malformed escape");
    if (cp >= 0xD800 && cp <= 0xDBFF) {
        uint32_t low = 0;
        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return Fail("malformed escape");
        p_ += 2;
        if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return Fail("malformed escape");
        // Each half gives ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
        return Fail("malformed escape");
    }
    AppendUtf8(out, cp);
    return true;
}

bool JsonTextCursor::ReadString(std::string& out) {
    if (!NextIs('"')) return false;
    ++p_;
    out.clear();
    while (true) {
        if (p_ == end_) return Fail("unterminated text");
        char c = *p_++;
        if (c == '"') return true;
        // The cast matters where char is signed: a byte from 0x80 up would be negative and be
        // taken for a control character.
        if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in text");
        if (static_cast<unsigned char>(c) >= 0x80) {
            if (!Utf8Sequence(static_cast<unsigned char>(c), out)) return Fail("ill-formed UTF-8 in text");
        } else if (c != '\\') {
            out += c;
        } else if (!Escape(out)) {
            return false;
        }
    }
}

}  // namespace game
