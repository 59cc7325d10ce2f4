/*
 * Turns an authored model into a prepared template and writes templates out as JSON; reading them
 * back is handed to ReadTemplateText. A flat model is first converted to a hierarchy, so both
 * kinds take the same path: find the parts, number them, prepare their marbles, then sort by
 * height. The first failure drops the whole template and leaves a message that starts with the
 * model's type.
 */
#include "game/model/model_template.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include <glm/gtc/quaternion.hpp>

#include "game/data/type_part.h"
#include "game/model/marble_preparation.h"
#include "game/model/template_limits.h"
#include "game/model/template_text_reader.h"

namespace game {

int ModelTemplate::MarbleCount() const {
    int n = 0;
    for (const auto& p : parts) n += int(p.marbles.size());
    return n;
}

std::vector<int> ModelTemplate::PartTypes() const {
    std::vector<int> out;
    out.reserve(parts.size());
    for (const auto& p : parts) out.push_back(p.typePart);
    return out;
}

std::vector<int> ModelTemplate::ColourNumbers() const {
    // The set removes repeats and keeps the numbers ascending, so marbles numbered 5, 2, 5 give 2,
    // 5.
    std::set<int> numbers;
    for (const auto& p : parts)
        for (const auto& m : p.marbles) numbers.insert(m.Number);
    return {numbers.begin(), numbers.end()};
}

// ---------------------------------------------------------------- preparation

RawHierarchy ToHierarchy(const RawModel& raw) {
    RawHierarchy h;
    h.type = raw.type;
    h.vecScale = raw.vecScale;
    h.marbleRadius = raw.marbleRadius;
    h.positionMarkers = raw.positionMarkers;
    h.root.name = raw.type;
    // The turn stays on the root and is not applied to the part positions, which remain relative
    // to the root. For a flat model it matters only as the parent yaw passed to the marble
    // ordering.
    h.root.yawDegrees = raw.parentYawDegrees;
    h.root.children.reserve(raw.parts.size());
    for (const auto& part : raw.parts) {
        RawNode p;
        p.name = part.name;
        p.localPosition = part.localPosition;
        p.children.reserve(part.marbles.size());
        for (const auto& m : part.marbles) {
            RawNode mn;
            mn.localPosition = m.localPosition;
            mn.materialName = m.materialName;
            p.children.push_back(std::move(mn));
        }
        // A part without marbles becomes a childless node, which Discover passes over, so it gets
        // no number and does not appear in the template.
        h.root.children.push_back(std::move(p));
    }
    return h;
}

namespace {

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

glm::vec3 Yaw(float degrees, const glm::vec3& v) {
    // Skipping the rotation at zero returns the vector bit for bit, with no rounding from the
    // quaternion.
    if (degrees == 0) return v;
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * v;
}

// A part found in the hierarchy, with where it sits relative to the model root.
struct FoundPart {
    // Points into the hierarchy being prepared, so that hierarchy must outlive this record.
    const RawNode* node;
    glm::vec3 rootPosition;
    float rootYaw;         // the part's own turn relative to the root
    float parentWorldYaw;  // its parent's turn, which picks the marble ordering
};

struct Preparation {
    std::vector<FoundPart> found;
    std::string error;

    // A child of the root with children is a part when its first child has none; otherwise
    // each of its children that has children is a part, and later childless ones are skipped.
    void Discover(const RawNode& root) {
        for (const RawNode& c : root.children) {
            if (c.children.empty()) continue;
            for (size_t g = 0; g < c.children.size(); ++g) {
                const RawNode& gc = c.children[g];
                if (!gc.children.empty()) {
                    // The group's turn moves the child before the group's offset is added. A group
                    // at (1,0,0) turned 90 degrees with a child at (0,0,2) puts the part at about
                    // (3,0,0).
                    glm::vec3 pos = c.localPosition + Yaw(c.yawDegrees, gc.localPosition);
                    found.push_back({&gc, pos, c.yawDegrees + gc.yawDegrees, root.yawDegrees + c.yawDegrees});
                } else if (g == 0) {
                    // The node itself is the part, and the break keeps its remaining children from
                    // being searched as parts; PreparePart takes them all as marbles.
                    found.push_back({&c, c.localPosition, c.yawDegrees, root.yawDegrees});
                    break;
                }
            }
        }
    }

    // A part's own preparation: rest position, marbles with their colour numbers, ordering.
    bool PreparePart(const FoundPart& f, int typePart, TemplatePart& out) {
        out.name = f.node->name;
        out.typePart = typePart;
        out.resetVector3 = f.rootPosition;
        // Checked here because the later height sort compares these values, and a NaN would break
        // the ordering std::sort requires.
        if (!Finite(out.resetVector3)) return Fail("part " + out.name + " has a position that is not a number");
        out.marbles.reserve(f.node->children.size());
        for (const RawNode& m : f.node->children) {
            std::string why;
            auto number = ParseColourNumber(m.materialName, -1, &why);
            if (!number) return Fail("part " + out.name + ": " + why);
            if (!Finite(m.localPosition)) return Fail("part " + out.name + " has a marble position that is not a number");
            out.marbles.push_back(TemplateMarble{m.localPosition, *number});
        }
        // The ordering works on the positions as authored under the part, so it runs before the
        // part's own turn is folded in. The resulting index becomes the marble's Id, which saved
        // records list, so changing the order would make existing records colour different
        // marbles.
        SetPostion(out.marbles, f.parentWorldYaw, [](const TemplateMarble& m) { return m.localPosition; });
        // Parts are shipped as children of the root, so a part's own turn is folded into its marbles.
        if (f.rootYaw != 0)
            for (auto& m : out.marbles) m.localPosition = Yaw(f.rootYaw, m.localPosition);
        return true;
    }

    bool Fail(std::string why) {
        error = std::move(why);
        return false;
    }
};

}  // namespace

std::optional<ModelTemplate> PrepareTemplate(const RawHierarchy& raw, std::string* error) {
    // The caller may pass no error string, in which case only the empty result tells of the
    // failure.
    auto fail = [&](const std::string& why) -> std::optional<ModelTemplate> {
        if (error) *error = raw.type + ": " + why;
        return std::nullopt;
    };
    // Written as a negated comparison so that NaN is rejected too, since NaN > 0 is false;
    // infinity needs the second test.
    if (!(raw.marbleRadius > 0) || !std::isfinite(raw.marbleRadius)) return fail("marble radius must be positive");
    if (!Finite(raw.vecScale)) return fail("scale is not a number");
    for (const auto& p : raw.positionMarkers)
        if (!Finite(p)) return fail("a position marker is not a number");

    Preparation prep;
    prep.Discover(raw.root);
    if (prep.found.empty()) return fail("no parts found");
    // Each found index becomes a typePart value, so the count may not exceed the number of part
    // keys.
    if (prep.found.size() > size_t(kTypePartCount))
        return fail("more than " + std::to_string(kTypePartCount) + " parts");

    ModelTemplate t;
    t.type = raw.type;
    t.vecScale = raw.vecScale;
    t.marbleRadius = raw.marbleRadius;
    t.positionMarkers = raw.positionMarkers;
    t.parts.resize(prep.found.size());
    // Parts are numbered in the order they are found, before the height sort.
    for (size_t i = 0; i < prep.found.size(); ++i)
        if (!prep.PreparePart(prep.found[i], int(i), t.parts[i])) return fail(prep.error);
    // typePart moves with its part, so the record key does not depend on height. Parts found at
    // heights 0.3 and 0.1 get keys 0 and 1 and end up in the order 1, 0.
    std::sort(t.parts.begin(), t.parts.end(),
              [](const TemplatePart& a, const TemplatePart& b) { return a.resetVector3.y < b.resetVector3.y; });
    return t;
}

std::optional<ModelTemplate> PrepareTemplate(const RawModel& raw, std::string* error) {
    return PrepareTemplate(ToHierarchy(raw), error);
}

// ---------------------------------------------------------------- file format

namespace {

// The shortest decimal that reads back as the same float, so files stay small and exact.
double Short(float f) {
    char buf[32];
    // The float overload writes 0.1f as 0.1; widening the float straight to double would put
    // 0.10000000149011612 in the file. 32 characters are enough for the shortest form of any
    // float, so the result code is not checked.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return d;
}

nlohmann::ordered_json Vec(const glm::vec3& v) { return {Short(v.x), Short(v.y), Short(v.z)}; }

}  // namespace

nlohmann::ordered_json TemplateToJson(const ModelTemplate& t) {
    nlohmann::ordered_json j;
    j["format"] = 1;
    j["type"] = t.type;
    j["vecScale"] = Vec(t.vecScale);
    j["marbleRadius"] = Short(t.marbleRadius);
    auto markers = nlohmann::ordered_json::array();
    for (const auto& p : t.positionMarkers) markers.push_back(Vec(p));
    j["positionMarkers"] = std::move(markers);
    auto parts = nlohmann::ordered_json::array();
    for (const auto& p : t.parts) {
        nlohmann::ordered_json pj;
        pj["name"] = p.name;
        pj["typePart"] = p.typePart;
        pj["resetVector3"] = Vec(p.resetVector3);
        auto marbles = nlohmann::ordered_json::array();
        // Reserves four values per marble up front; the reserve goes through the underlying array
        // type because the json value has none of its own.
        marbles.get_ref<nlohmann::ordered_json::array_t&>().reserve(p.marbles.size() * 4);
        // No id is written, as it follows from the position: values 4 to 7 of the array are marble
        // 1.
        for (const auto& m : p.marbles) {
            marbles.push_back(Short(m.localPosition.x));
            marbles.push_back(Short(m.localPosition.y));
            marbles.push_back(Short(m.localPosition.z));
            marbles.push_back(m.Number);
        }
        pj["marbles"] = std::move(marbles);
        parts.push_back(std::move(pj));
    }
    j["parts"] = std::move(parts);
    return j;
}

std::optional<ModelTemplate> TemplateFromText(std::string_view text, std::string* error) {
    return ReadTemplateText(text, error);
}

}  // namespace game
