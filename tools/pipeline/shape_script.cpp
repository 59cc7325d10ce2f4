/*
 * Parses the text description of a model into a flat list of placed shapes, and answers geometric
 * questions about each one. ParseShapeScript feeds the text line by line to a Parser, which
 * remembers the current part and scale from one line to the next, so the order of lines matters.
 * Scale, repeat and mirror are worked out during parsing: each copy becomes a Shape of its own
 * with final sizes and positions. ShapeDistance then tells whether a point is inside one shape
 * (negative) or outside, and ShapeBounds gives a box around it. The first error stops parsing.
 */
#include "tools/pipeline/shape_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

#include <glm/gtc/matrix_transform.hpp>

namespace pipeline {
namespace {

std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::string w;
    for (char ch : line) {
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            if (!w.empty()) words.push_back(std::move(w)), w.clear();
        } else {
            w += ch;
        }
    }
    if (!w.empty()) words.push_back(std::move(w));
    return words;
}

// Reads numbers separated by single commas, with no spaces. For a count of 3, "1,2" fails for too
// few and "1,2,3,4" for text left over. The output may be partly written when this fails.
bool ParseFloats(const std::string& text, float* out, int count) {
    int n = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && n < count) {
        auto r = std::from_chars(p, end, out[n]);
        if (r.ec != std::errc()) return false;
        ++n;
        p = r.ptr;
        if (p < end) {
            if (*p != ',') return false;
            ++p;
        }
    }
    return n == count && p == end;
}

struct Args {
    std::map<std::string, std::string> values;
    // Marked by the code that reads a key, so Unused can report what no reader asked for.
    std::map<std::string, bool> used;
    bool Has(const std::string& k) const { return values.count(k) > 0; }
};

class Parser {
public:
    Parser(const Palette& palette, std::string* error) : palette_(palette), error_(error) {}

    // Always returns false, so callers can report and stop in one return statement. error_ may be
    // null.
    bool Fail(const std::string& message) {
        if (error_) *error_ = "line " + std::to_string(line_) + ": " + message;
        return false;
    }

    bool Float(Args& a, const std::string& key, float* out, int count, bool required) {
        auto it = a.values.find(key);
        // A missing optional key succeeds and leaves *out alone, so the caller's default stands.
        if (it == a.values.end()) return !required || Fail("missing " + key + "=");
        a.used[key] = true;
        if (!ParseFloats(it->second, out, count))
            return Fail(key + "= needs " + std::to_string(count) + " number(s), got '" +
                        it->second + "'");
        return true;
    }
    bool Vec(Args& a, const std::string& key, glm::vec3* out, bool required) {
        return Float(a, key, &out->x, 3, required);
    }

    bool ParseLine(const std::vector<std::string>& w, ShapeScript& script) {
        const std::string& head = w[0];
        if (head == "model") {
            if (w.size() != 2) return Fail("model needs one name");
            script.model = w[1];
            return true;
        }
        if (head == "parts") {
            // Declares the bottom-up order up front, so shapes may be written in any order.
            if (w.size() < 2) return Fail("parts needs names");
            for (size_t i = 1; i < w.size(); ++i) {
                if (std::find(script.parts.begin(), script.parts.end(), w[i]) != script.parts.end())
                    return Fail("part named twice: " + w[i]);
                script.parts.push_back(w[i]);
            }
            // The current part is untouched: a part line must still choose one before the first
            // shape.
            return true;
        }
        if (head == "part") {
            // Selects the part later shapes belong to; a new name is appended to the order.
            if (w.size() != 2) return Fail("part needs one name");
            auto it = std::find(script.parts.begin(), script.parts.end(), w[1]);
            if (it == script.parts.end()) {
                script.parts.push_back(w[1]);
                current_ = int(script.parts.size()) - 1;
            } else {
                current_ = int(it - script.parts.begin());
            }
            return true;
        }
        if (head == "scale") {
            // Grows or shrinks everything after it: a model can be resized in one place.
            if (w.size() != 2 || !ParseFloats(w[1], &scale_, 1) || scale_ <= 0)
                return Fail("scale needs one positive number");
            return true;
        }
        if (head == "view") {
            Args a;
            if (!ParseArgs(w, 1, a)) return false;
            if (!Float(a, "yaw", &script.viewYaw, 1, false)) return false;
            if (!Float(a, "pitch", &script.viewPitch, 1, false)) return false;
            return Unused(a);
        }
        Shape s;
        s.line = line_;
        if (head == "add") s.op = ShapeOp::Add;
        else if (head == "paint") s.op = ShapeOp::Paint;
        else if (head == "cut") s.op = ShapeOp::Cut;
        else return Fail("unknown keyword '" + head + "'");
        if (w.size() < 2) return Fail(head + " needs a shape");
        static const std::map<std::string, ShapeKind> kinds = {
            {"sphere", ShapeKind::Sphere}, {"ellipsoid", ShapeKind::Ellipsoid},
            {"box", ShapeKind::Box},       {"cyl", ShapeKind::Cylinder},
            {"cone", ShapeKind::Cone},     {"torus", ShapeKind::Torus},
            {"capsule", ShapeKind::Capsule}};
        auto k = kinds.find(w[1]);
        if (k == kinds.end()) return Fail("unknown shape '" + w[1] + "'");
        s.kind = k->second;
        if (current_ < 0) return Fail("shape before the first part line");
        s.part = current_;

        Args a;
        if (!ParseArgs(w, 2, a)) return false;
        // A cut has no colour, so c= on one is left unread and Unused rejects it.
        if (s.op != ShapeOp::Cut) {
            auto c = a.values.find("c");
            if (c == a.values.end()) return Fail("missing c= (colour)");
            a.used["c"] = true;
            s.colour = palette_.Find(c->second);
            if (s.colour < 0) return Fail("unknown colour '" + c->second + "'");
            if (s.colour == 0) return Fail("colour 0 is the uncoloured look, not a target");
        }
        bool needsAt = s.kind != ShapeKind::Capsule;
        if (!Vec(a, "at", &s.at, needsAt)) return false;
        switch (s.kind) {
            case ShapeKind::Sphere:
                if (!Float(a, "r", &s.radius, 1, true)) return false;
                break;
            case ShapeKind::Ellipsoid:
                if (!Vec(a, "r", &s.size, true)) return false;
                break;
            case ShapeKind::Box:
                if (!Vec(a, "size", &s.size, true)) return false;
                s.size *= 0.5f;  // authored as full extents
                if (!Float(a, "round", &s.round, 1, false)) return false;
                break;
            case ShapeKind::Cylinder:
            case ShapeKind::Cone:
                if (!Float(a, "r", &s.radius, 1, true)) return false;
                if (!Float(a, "h", &s.height, 1, true)) return false;
                s.height *= 0.5f;  // authored as full length
                if (!Float(a, "round", &s.round, 1, false)) return false;
                // r is the radius at the low end of the axis and r2 the one at the high end, where
                // 0 makes a point.
                if (s.kind == ShapeKind::Cone && !Float(a, "r2", &s.radius2, 1, true))
                    return false;
                if (!Axis(a, &s.axis)) return false;
                break;
            case ShapeKind::Torus:
                // Here radius2 is the ring and radius the tube around it.
                if (!Float(a, "R", &s.radius2, 1, true)) return false;
                if (!Float(a, "r", &s.radius, 1, true)) return false;
                if (!Axis(a, &s.axis)) return false;
                break;
            case ShapeKind::Capsule:
                if (!Vec(a, "from", &s.from, true) || !Vec(a, "to", &s.to, true)) return false;
                if (!Float(a, "r", &s.radius, 1, true)) return false;
                s.radius2 = s.radius;
                if (!Float(a, "r2", &s.radius2, 1, false)) return false;
                s.at = (s.from + s.to) * 0.5f;
                break;
        }
        glm::vec3 rot{0.0f};
        if (!Vec(a, "rot", &rot, false)) return false;
        glm::mat4 m(1.0f);
        // The product is Z * Y * X, so a point is turned about x first, then y, then z.
        m = glm::rotate(m, glm::radians(rot.z), {0, 0, 1});
        m = glm::rotate(m, glm::radians(rot.y), {0, 1, 0});
        m = glm::rotate(m, glm::radians(rot.x), {1, 0, 0});
        // For a pure rotation the transpose is the inverse, which takes world offsets into the
        // shape's own frame.
        s.invRotation = glm::transpose(glm::mat3(m));
        if (!Float(a, "ymin", &s.yMin, 1, false)) return false;
        if (!Float(a, "ymax", &s.yMax, 1, false)) return false;
        auto mirror = a.values.find("mirror");
        bool mirrored = false;
        if (mirror != a.values.end()) {
            a.used["mirror"] = true;
            if (mirror->second != "x") return Fail("only mirror=x is supported");
            mirrored = true;
        }
        float repeat[4] = {1, 0, 0, 0};
        if (!Float(a, "repeat", repeat, 4, false)) return false;
        if (scale_ != 1.0f) {
            s.at *= scale_;
            s.from *= scale_;
            s.to *= scale_;
            s.size *= scale_;
            s.radius *= scale_;
            s.radius2 *= scale_;
            s.height *= scale_;
            s.round *= scale_;
            // A yMin at or below -1e8, or a yMax at or above 1e8, counts as no limit and stays
            // unscaled.
            if (s.yMin > -1e8f) s.yMin *= scale_;
            if (s.yMax < 1e8f) s.yMax *= scale_;
            // Starts at 1 because repeat[0] is a count: repeat=3,1,0,0 under scale 2 still makes 3
            // copies, now 2 apart.
            for (int k = 1; k < 4; ++k) repeat[k] *= scale_;
        }
        // Has to follow the last read of a key, or valid keys would be reported as unexpected.
        if (!Unused(a)) return false;
        // radius, size and height are checked whatever the kind, so the fields a shape does not
        // set need positive defaults in Shape.
        if (s.radius <= 0 || (s.kind == ShapeKind::Cone && s.radius2 < 0) ||
            glm::any(glm::lessThanEqual(s.size, glm::vec3(0.0f))) || s.height <= 0)
            return Fail("sizes must be positive");
        const int copies = int(repeat[0]);
        if (copies < 1 || copies > 100 || float(copies) != repeat[0])
            return Fail("repeat= needs a whole count 1..100, then the step x,y,z");
        const glm::vec3 step(repeat[1], repeat[2], repeat[3]);
        // The step is in world axes, not turned by rot=. With at=1,0,0 and repeat=3,2,0,0 the
        // copies stand at x = 1, 3, 5, and their mirrors at -1, -3, -5.
        for (int k = 0; k < copies; ++k) {
            Shape c = s;
            c.at += step * float(k);
            c.from += step * float(k);
            c.to += step * float(k);
            script.shapes.push_back(c);
            if (mirrored) {
                // Mirror about x = 0: the mirrored point, measured in the original's frame.
                Shape m2 = c;
                m2.at.x = -m2.at.x;
                m2.from.x = -m2.from.x;
                m2.to.x = -m2.to.x;
                glm::mat3 flip(1.0f);
                flip[0][0] = -1;
                // Flipping x first turns an offset from the mirrored centre into the matching
                // offset from the original, so the point (-x, y, z) gets the distance the original
                // has at (x, y, z).
                m2.invRotation = c.invRotation * flip;
                script.shapes.push_back(m2);
            }
        }
        return true;
    }

    bool Axis(Args& a, int* axis) {
        auto it = a.values.find("axis");
        if (it == a.values.end()) return true;
        a.used["axis"] = true;
        if (it->second == "x") *axis = 0;
        else if (it->second == "y") *axis = 1;
        else if (it->second == "z") *axis = 2;
        else return Fail("axis= must be x, y or z");
        return true;
    }

    bool ParseArgs(const std::vector<std::string>& w, size_t from, Args& a) {
        for (size_t i = from; i < w.size(); ++i) {
            auto eq = w[i].find('=');
            if (eq == std::string::npos || eq == 0) return Fail("expected key=value, got '" + w[i] + "'");
            std::string key = w[i].substr(0, eq);
            if (a.Has(key)) return Fail("key given twice: " + key);
            a.values[key] = w[i].substr(eq + 1);
        }
        return true;
    }

    bool Unused(Args& a) {
        for (auto& [k, v] : a.values)
            if (!a.used[k]) return Fail("unexpected key '" + k + "'");
        return true;
    }

    // ParseShapeScript raises this before each line, blank ones included, so messages count from
    // 1.
    int line_ = 0;

private:
    int current_ = -1;
    float scale_ = 1.0f;
    const Palette& palette_;
    std::string* error_;
};

// Rotates the shape's long axis onto y so one formula serves all three axes.
glm::vec3 AxisToY(glm::vec3 p, int axis) {
    // Swapping two coordinates mirrors the shape, which does not show on forms that are round
    // about their axis. The +x or +z end becomes +y, so a cone's r2 stays at the high end.
    if (axis == 0) return {p.y, p.x, p.z};
    if (axis == 2) return {p.x, p.z, p.y};
    return p;
}

}  // namespace

std::optional<ShapeScript> ParseShapeScript(std::string_view text, const Palette& palette,
                                            std::string* error) {
    ShapeScript script;
    Parser parser(palette, error);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++parser.line_;
        std::string_view line = text.substr(start, end - start);
        auto hash = line.find('#');
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        auto words = SplitWords(line);
        if (!words.empty() && !parser.ParseLine(words, script)) return std::nullopt;
        start = end + 1;
    }
    if (script.model.empty()) {
        if (error) *error = "no model line";
        return std::nullopt;
    }
    if (script.parts.empty()) {
        if (error) *error = "no parts";
        return std::nullopt;
    }
    return script;
}

float ShapeDistance(const Shape& s, glm::vec3 world) {
    // Negative between yMin and yMax; the max at the end cuts the shape to that layer. For a
    // sphere of radius 2 at the origin with yMin 0, the point (0, -1, 0) has d = -1 but clip = 1,
    // so it is outside.
    float clip = std::max(s.yMin - world.y, world.y - s.yMax);
    glm::vec3 p = s.invRotation * (world - s.at);
    float d = 0;
    switch (s.kind) {
        case ShapeKind::Sphere:
            d = glm::length(p) - s.radius;
            break;
        case ShapeKind::Ellipsoid: {
            // Only the sign matters for voxelising; scaled so nearby values stay sensible.
            float k = glm::length(p / s.size);
            d = (k - 1.0f) * std::min({s.size.x, s.size.y, s.size.z});
            break;
        }
        case ShapeKind::Box: {
            float r = std::min({s.round, s.size.x, s.size.y, s.size.z});
            // Shrinks the box by r and takes r off the distance again, which rounds the edges but
            // leaves the faces in place. Half extents of 1 with r = 0.25 give -0.75 - 0.25 = -1 at
            // the centre.
            glm::vec3 q = glm::abs(p) - (s.size - glm::vec3(r));
            d = glm::length(glm::max(q, glm::vec3(0.0f))) +
                std::min(std::max({q.x, q.y, q.z}), 0.0f) - r;
            break;
        }
        case ShapeKind::Cylinder: {
            glm::vec3 a = AxisToY(p, s.axis);
            float r = std::min({s.round, s.radius, s.height});
            // The same rounding in two dimensions, across and along the axis. Radius 1, half
            // height 2 and r = 0.5 put the sharp rim at q = (0.5, 0.5), so d is about 0.71 - 0.5 =
            // 0.21 and the rim is rounded off.
            glm::vec2 q{glm::length(glm::vec2(a.x, a.z)) - s.radius + r, std::abs(a.y) - s.height + r};
            d = std::min(std::max(q.x, q.y), 0.0f) + glm::length(glm::max(q, glm::vec2(0.0f))) - r;
            break;
        }
        case ShapeKind::Cone: {
            glm::vec3 a = AxisToY(p, s.axis);
            // t runs from 0 at the low end to 1 at the high end, so a radius of 2 narrowing to 0
            // is 1 halfway up.
            float t = std::clamp((a.y + s.height) / (2 * s.height), 0.0f, 1.0f);
            float r = s.radius + (s.radius2 - s.radius) * t;
            d = std::max(glm::length(glm::vec2(a.x, a.z)) - r, std::abs(a.y) - s.height);
            break;
        }
        case ShapeKind::Torus: {
            glm::vec3 a = AxisToY(p, s.axis);
            // Offset from the ring's centre line, seen in a slice through the axis: a ring of 3
            // with a tube of 1 gives d = -0.5 at (3, 0.5, 0).
            glm::vec2 q{glm::length(glm::vec2(a.x, a.z)) - s.radius2, a.y};
            d = glm::length(q) - s.radius;
            break;
        }
        case ShapeKind::Capsule: {
            // The ends go through the same turn as p, so rot= cancels out and a capsule stays
            // where from= and to= put it.
            glm::vec3 a = s.invRotation * (s.from - s.at);
            glm::vec3 b = s.invRotation * (s.to - s.at);
            glm::vec3 ab = b - a;
            float len2 = glm::dot(ab, ab);
            // Clamping to the segment gives round ends; equal ends make a sphere and avoid a
            // division by zero.
            float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
            d = glm::length(p - (a + ab * t)) - (s.radius + (s.radius2 - s.radius) * t);
            break;
        }
    }
    return std::max(d, clip);
}

// Uses the radius of a sphere around the centre that holds the shape in any rotation, so the box
// may be loose but invRotation is not needed.
void ShapeBounds(const Shape& s, glm::vec3* lo, glm::vec3* hi) {
    float reach = 0;
    switch (s.kind) {
        case ShapeKind::Sphere: reach = s.radius; break;
        case ShapeKind::Ellipsoid: reach = std::max({s.size.x, s.size.y, s.size.z}); break;
        case ShapeKind::Box: reach = glm::length(s.size); break;
        case ShapeKind::Cylinder:
        case ShapeKind::Cone:
            reach = glm::length(glm::vec2(std::max(s.radius, s.radius2), s.height));
            break;
        case ShapeKind::Torus: reach = s.radius2 + s.radius; break;
        case ShapeKind::Capsule:
            reach = glm::length(s.to - s.from) * 0.5f + std::max(s.radius, s.radius2);
            break;
    }
    *lo = s.at - glm::vec3(reach);
    *hi = s.at + glm::vec3(reach);
    // The height limits trim the box. When they miss the shape, lo->y ends up above hi->y: centre
    // 0, reach 1 and yMin 5 give 5 and 1, an empty box that callers must expect.
    lo->y = std::max(lo->y, s.yMin);
    hi->y = std::min(hi->y, s.yMax);
}

}  // namespace pipeline
