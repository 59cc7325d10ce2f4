/*
 * Turns a parsed JSON tree into a model template, or into nothing plus a message naming the first
 * problem met. One function template walks the tree from the top fields down to the marbles, and
 * small helpers check each value before it is stored. Both public overloads go through that same
 * walk, so the two JSON types get identical rules. Fields are looked up by name, so their order
 * does not matter and extra ones are ignored.
 */
#include "tests/game/model/template_tree_reader.h"

#include <cmath>
#include <set>

#include "game/data/type_part.h"
#include "game/model/template_limits.h"

namespace game::test {

namespace {

using template_limits::kMaxColourNumber;
using template_limits::kMaxCoordinate;

// Holds the error text for one read; the helpers report through it and return false or null, so
// calls can be chained with && and stop at the first failure.
template <class Json>
struct Reader {
    std::string error;

    bool Fail(std::string why) {
        // The first message wins, so a later, vaguer failure cannot replace the one that names the
        // cause.
        if (error.empty()) error = std::move(why);
        return false;
    }
    bool Number(const Json& v, float& out, const std::string& what) {
        if (!v.is_number()) return Fail(what + " is not a number");
        double d = v.template get<double>();
        // The limit is tested on the double, before narrowing to float could round it or turn it
        // infinite.
        if (!std::isfinite(d) || std::abs(d) > kMaxCoordinate) return Fail(what + " is out of range");
        out = float(d);
        return true;
    }
    bool Vec3(const Json& v, glm::vec3& out, const std::string& what) {
        if (!v.is_array() || v.size() != 3) return Fail(what + " must be a list of 3 numbers");
        // A failure in y or z leaves the earlier components written; callers then drop the whole
        // template, so the partial value is not seen.
        return Number(v[0], out.x, what) && Number(v[1], out.y, what) && Number(v[2], out.z, what);
    }
    const Json* Field(const Json& obj, const char* name, const std::string& where) {
        auto it = obj.find(name);
        if (it == obj.end()) {
            Fail(where + " has no \"" + name + "\"");
            return nullptr;
        }
        // The pointer refers into the caller's tree and stays valid only as long as that tree
        // does.
        return &*it;
    }
};

template <class Json>
std::optional<ModelTemplate> ReadTemplate(const Json& j, std::string* error) {
    Reader<Json> r;
    ModelTemplate t;
    // Single exit for success and failure. On success the caller's error string is left untouched,
    // and a null error pointer is allowed.
    auto done = [&](bool ok) -> std::optional<ModelTemplate> {
        if (ok) return t;
        if (error) *error = r.error;
        return std::nullopt;
    };
    if (!j.is_object()) return done(r.Fail("a template must be an object"));
    const auto* format = r.Field(j, "format", "template");
    if (!format) return done(false);
    // A float such as 1.0 is refused too, since only integer values pass the type check.
    if (!format->is_number_integer() || format->template get<int64_t>() != 1) return done(r.Fail("unknown template format"));
    const auto* type = r.Field(j, "type", "template");
    if (!type) return done(false);
    // get_ref throws on a type mismatch, so the is_string test has to come first.
    if (!type->is_string() || type->template get_ref<const std::string&>().empty())
        return done(r.Fail("\"type\" must be a model name"));
    t.type = type->template get<std::string>();
    const auto* scale = r.Field(j, "vecScale", "template");
    if (!scale || !r.Vec3(*scale, t.vecScale, "vecScale")) return done(false);
    const auto* radius = r.Field(j, "marbleRadius", "template");
    if (!radius || !r.Number(*radius, t.marbleRadius, "marbleRadius")) return done(false);
    // Tested after narrowing, so a tiny value such as 1e-60, which becomes 0 as a float, is
    // refused as well.
    if (!(t.marbleRadius > 0)) return done(r.Fail("marbleRadius must be positive"));
    const auto* markers = r.Field(j, "positionMarkers", "template");
    if (!markers) return done(false);
    if (!markers->is_array() || markers->empty())
        return done(r.Fail("positionMarkers must be a non-empty list"));
    for (const auto& m : *markers) {
        glm::vec3 p;
        if (!r.Vec3(m, p, "a position marker")) return done(false);
        t.positionMarkers.push_back(p);
    }
    const auto* parts = r.Field(j, "parts", "template");
    if (!parts) return done(false);
    // Each typePart may be used once, so more parts than there are typePart values could not be
    // valid.
    if (!parts->is_array() || parts->empty() || parts->size() > size_t(kTypePartCount))
        return done(r.Fail("parts must be a list of 1 to " + std::to_string(kTypePartCount) + " parts"));
    std::set<int> typeParts;
    t.parts.reserve(parts->size());
    for (size_t i = 0; i < parts->size(); ++i) {
        const auto& pj = (*parts)[i];
        std::string where = "part " + std::to_string(i);
        if (!pj.is_object()) return done(r.Fail(where + " is not an object"));
        TemplatePart p;
        const auto* name = r.Field(pj, "name", where);
        if (!name) return done(false);
        // An empty part name is accepted, unlike an empty model type.
        if (!name->is_string()) return done(r.Fail(where + ": \"name\" must be text"));
        p.name = name->template get<std::string>();
        const auto* tp = r.Field(pj, "typePart", where);
        if (!tp) return done(false);
        if (!tp->is_number_integer() || tp->template get<int64_t>() < 0 || tp->template get<int64_t>() >= kTypePartCount)
            return done(r.Fail(where + ": typePart must be 0.." + std::to_string(kTypePartCount - 1)));
        p.typePart = tp->template get<int>();
        // insert reports false in second when the value was already in the set.
        if (!typeParts.insert(p.typePart).second) return done(r.Fail(where + ": typePart is used twice"));
        const auto* reset = r.Field(pj, "resetVector3", where);
        if (!reset || !r.Vec3(*reset, p.resetVector3, where + " resetVector3")) return done(false);
        const auto* marbles = r.Field(pj, "marbles", where);
        if (!marbles) return done(false);
        // Zero is a multiple of 4, so the empty list needs its own test.
        if (!marbles->is_array() || marbles->empty() || marbles->size() % 4 != 0)
            return done(r.Fail(where + ": marbles must be x,y,z,Number per marble, at least one"));
        // The array type differs between the two JSON types, hence Json::array_t.
        const auto& arr = marbles->template get_ref<const typename Json::array_t&>();
        p.marbles.resize(arr.size() / 4);
        for (size_t m = 0; m < p.marbles.size(); ++m) {
            auto& out = p.marbles[m];
            // Marbles lie flat in groups of four: 12 numbers make 3 marbles, and marble 2 starts
            // at index 8. The multiple-of-4 check above keeps e[3] inside the array.
            const auto* e = &arr[m * 4];
            if (!r.Number(e[0], out.localPosition.x, where + " marble") ||
                !r.Number(e[1], out.localPosition.y, where + " marble") ||
                !r.Number(e[2], out.localPosition.z, where + " marble"))
                return done(false);
            if (!e[3].is_number_integer() || e[3].template get<int64_t>() < 0 || e[3].template get<int64_t>() > kMaxColourNumber)
                return done(r.Fail(where + " marble " + std::to_string(m) + ": colour number must be 0.." +
                                   std::to_string(kMaxColourNumber)));
            out.Number = e[3].template get<int>();
        }
        t.parts.push_back(std::move(p));
    }
    return done(true);
}

}  // namespace

std::optional<ModelTemplate> TemplateFromTree(const nlohmann::json& j, std::string* error) { return ReadTemplate(j, error); }

std::optional<ModelTemplate> TemplateFromTree(const nlohmann::ordered_json& j, std::string* error) {
    return ReadTemplate(j, error);
}

}  // namespace game::test
