#include "game/model/template_text_reader.h"

#include <charconv>
#include <cmath>
#include <set>

#include "game/data/type_part.h"
#include "game/model/template_limits.h"

namespace game {

namespace {

using template_limits::kMaxColourNumber;
using template_limits::kMaxCoordinate;
using template_limits::kMaxDepth;

struct Number {
    double value = 0;
    bool integer = false;  // written without fraction or exponent
};

class TextReader {
public:
    explicit TextReader(std::string_view text) : p_(text.data()), begin_(text.data()), end_(text.data() + text.size()) {}

    std::optional<ModelTemplate> Read(std::string* error) {
        ModelTemplate t;
        bool ok = ReadRoot(t);
        if (ok) {
            SkipSpace();
            if (p_ != end_) ok = Fail("text after the template");
        }
        if (ok) return t;
        if (error) *error = error_;
        return std::nullopt;
    }

private:
    // ---------------------------------------------------------------- the template

    bool ReadRoot(ModelTemplate& t) {
        bool format = false, type = false, scale = false, radius = false, markers = false, parts = false;
        bool ok = Object(0, [&](const std::string& key) {
            if (key == "format") {
                Number n;
                if (!ReadNumber(n)) return false;
                if (!n.integer || n.value != 1) return Fail("unknown template format");
                return format = true;
            }
            if (key == "type") {
                if (!ReadString(t.type)) return Fail("\"type\" must be a model name");
                if (t.type.empty()) return Fail("\"type\" must be a model name");
                return type = true;
            }
            if (key == "vecScale") return scale = Vec3(t.vecScale, "vecScale");
            if (key == "marbleRadius") {
                if (!Coordinate(t.marbleRadius, "marbleRadius")) return false;
                if (!(t.marbleRadius > 0)) return Fail("marbleRadius must be positive");
                return radius = true;
            }
            if (key == "positionMarkers") {
                t.positionMarkers.clear();
                if (!Array(1, [&] {
                        glm::vec3 v;
                        if (!Vec3(v, "a position marker")) return false;
                        t.positionMarkers.push_back(v);
                        return true;
                    }))
                    return false;
                if (t.positionMarkers.empty()) return Fail("positionMarkers must be a non-empty list");
                return markers = true;
            }
            if (key == "parts") return parts = ReadParts(t);
            return SkipValue(1);
        });
        if (!ok) return false;
        if (!format) return Fail("template has no \"format\"");
        if (!type) return Fail("template has no \"type\"");
        if (!scale) return Fail("template has no \"vecScale\"");
        if (!radius) return Fail("template has no \"marbleRadius\"");
        if (!markers) return Fail("template has no \"positionMarkers\"");
        if (!parts) return Fail("template has no \"parts\"");
        return true;
    }

    bool ReadParts(ModelTemplate& t) {
        t.parts.clear();
        std::set<int> typeParts;
        bool ok = Array(1, [&] {
            if (t.parts.size() >= size_t(kTypePartCount)) return Fail("more than " + std::to_string(kTypePartCount) + " parts");
            TemplatePart part;
            std::string where = "part " + std::to_string(t.parts.size());
            bool name = false, typePart = false, reset = false, marbles = false;
            bool partOk = Object(2, [&](const std::string& key) {
                if (key == "name") {
                    if (!ReadString(part.name)) return Fail(where + ": \"name\" must be text");
                    return name = true;
                }
                if (key == "typePart") {
                    Number n;
                    if (!ReadNumber(n)) return false;
                    if (!n.integer || n.value < 0 || n.value >= kTypePartCount)
                        return Fail(where + ": typePart must be 0.." + std::to_string(kTypePartCount - 1));
                    part.typePart = int(n.value);
                    return typePart = true;
                }
                if (key == "resetVector3") return reset = Vec3(part.resetVector3, where + " resetVector3");
                if (key == "marbles") return marbles = ReadMarbles(part, where);
                return SkipValue(3);
            });
            if (!partOk) return false;
            if (!name) return Fail(where + " has no \"name\"");
            if (!typePart) return Fail(where + " has no \"typePart\"");
            if (!reset) return Fail(where + " has no \"resetVector3\"");
            if (!marbles) return Fail(where + " has no \"marbles\"");
            if (!typeParts.insert(part.typePart).second) return Fail(where + ": typePart is used twice");
            t.parts.push_back(std::move(part));
            return true;
        });
        if (!ok) return false;
        if (t.parts.empty()) return Fail("parts must be a list of 1 to " + std::to_string(kTypePartCount) + " parts");
        return true;
    }

    bool ReadMarbles(TemplatePart& part, const std::string& where) {
        part.marbles.clear();
        size_t k = 0;
        TemplateMarble m;
        bool ok = Array(3, [&] {
            Number n;
            if (!ReadNumber(n)) return false;
            int slot = int(k++ % 4);
            if (slot < 3) {
                if (!std::isfinite(n.value) || std::abs(n.value) > kMaxCoordinate) return Fail(where + " marble is out of range");
                m.localPosition[slot] = float(n.value);
                return true;
            }
            if (!n.integer || n.value < 0 || n.value > kMaxColourNumber)
                return Fail(where + " marble " + std::to_string(part.marbles.size()) + ": colour number must be 0.." +
                            std::to_string(kMaxColourNumber));
            m.Number = int(n.value);
            part.marbles.push_back(m);
            return true;
        });
        if (!ok) return false;
        if (k == 0 || k % 4 != 0) return Fail(where + ": marbles must be x,y,z,Number per marble, at least one");
        return true;
    }

    bool Coordinate(float& out, const std::string& what) {
        SkipSpace();
        if (p_ == end_ || !(*p_ == '-' || (*p_ >= '0' && *p_ <= '9'))) return Fail(what + " is not a number");
        Number n;
        if (!ReadNumber(n)) return false;
        if (!std::isfinite(n.value) || std::abs(n.value) > kMaxCoordinate) return Fail(what + " is out of range");
        out = float(n.value);
        return true;
    }

    bool Vec3(glm::vec3& out, const std::string& what) {
        int i = 0;
        SkipSpace();
        if (p_ == end_ || *p_ != '[') return Fail(what + " must be a list of 3 numbers");
        bool ok = Array(depth_ + 1, [&] {
            if (i >= 3) return Fail(what + " must be a list of 3 numbers");
            return Coordinate(out[i++], what);
        });
        if (!ok) return false;
        if (i != 3) return Fail(what + " must be a list of 3 numbers");
        return true;
    }

    // ---------------------------------------------------------------- JSON

    bool Fail(const std::string& why) {
        if (error_.empty()) error_ = why + " (at byte " + std::to_string(p_ - begin_) + ")";
        return false;
    }

    void SkipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool Expect(char c) {
        SkipSpace();
        if (p_ == end_ || *p_ != c) return Fail(std::string("expected '") + c + "'");
        ++p_;
        return true;
    }

    template <typename OnKey>
    bool Object(int depth, OnKey onKey) {
        if (depth > kMaxDepth) return Fail("nesting too deep");
        SkipSpace();
        if (p_ == end_ || *p_ != '{') return Fail("expected an object");
        ++p_;
        SkipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        std::string key;
        // A parsed tree would keep only the last of a repeated key; a template never has one,
        // so it is damage, refused rather than guessed at.
        std::set<std::string> seen;
        while (true) {
            SkipSpace();
            if (!ReadString(key)) return Fail("expected a field name");
            if (!seen.insert(key).second) return Fail("the field \"" + key.substr(0, 40) + "\" is given twice");
            if (!Expect(':')) return false;
            int saved = depth_;
            depth_ = depth + 1;
            bool ok = onKey(key);
            depth_ = saved;
            if (!ok) return false;
            SkipSpace();
            if (p_ != end_ && *p_ == ',') {
                ++p_;
                continue;
            }
            return Expect('}');
        }
    }

    template <typename OnElement>
    bool Array(int depth, OnElement onElement) {
        if (depth > kMaxDepth) return Fail("nesting too deep");
        SkipSpace();
        if (p_ == end_ || *p_ != '[') return Fail("expected a list");
        ++p_;
        SkipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        while (true) {
            int saved = depth_;
            depth_ = depth + 1;
            bool ok = onElement();
            depth_ = saved;
            if (!ok) return false;
            SkipSpace();
            if (p_ != end_ && *p_ == ',') {
                ++p_;
                continue;
            }
            return Expect(']');
        }
    }

    bool SkipValue(int depth) {
        if (depth > kMaxDepth) return Fail("nesting too deep");
        SkipSpace();
        if (p_ == end_) return Fail("expected a value");
        switch (*p_) {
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
                Number n;
                return ReadNumber(n);
            }
        }
    }

    bool Literal(std::string_view word) {
        if (size_t(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return Fail("expected a value");
        p_ += word.size();
        return true;
    }

    // A number as JSON writes it: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    bool ReadNumber(Number& out) {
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

    static void AppendUtf8(std::string& s, uint32_t c) {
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

    bool Hex4(uint32_t& out) {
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
    bool Utf8Sequence(unsigned char lead, std::string& out) {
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

    bool ReadString(std::string& out) {
        SkipSpace();
        if (p_ == end_ || *p_ != '"') return false;
        ++p_;
        out.clear();
        while (true) {
            if (p_ == end_) return Fail("unterminated text");
            char c = *p_++;
            if (c == '"') return true;
            if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in text");
            if (static_cast<unsigned char>(c) >= 0x80) {
                if (!Utf8Sequence(static_cast<unsigned char>(c), out)) return Fail("ill-formed UTF-8 in text");
                continue;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (p_ == end_) return Fail("unterminated text");
            char e = *p_++;
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    uint32_t cp = 0;
                    if (!Hex4(cp)) return Fail("malformed escape");
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        uint32_t low = 0;
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return Fail("malformed escape");
                        p_ += 2;
                        if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return Fail("malformed escape");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        return Fail("malformed escape");
                    }
                    AppendUtf8(out, cp);
                    break;
                }
                default: return Fail("malformed escape");
            }
        }
    }

    const char* p_;
    const char* begin_;
    const char* end_;
    int depth_ = 0;
    std::string error_;
};

}  // namespace

std::optional<ModelTemplate> ReadTemplateText(std::string_view text, std::string* error) {
    return TextReader(text).Read(error);
}

}  // namespace game
