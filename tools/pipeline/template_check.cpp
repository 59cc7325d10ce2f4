/*
 * Gathers faults in a list instead of stopping at the first, going from cheap field checks to
 * sphere geometry. Missing parts, non-finite positions or a bad radius end the run early, since
 * the geometry depends on them. The geometry numbers marbles in one flat sequence, the order in
 * which TemplateCentres walks parts and marbles, and `where` turns such a number back into a part
 * and an index.
 */
#include "tools/pipeline/template_check.h"

#include <cmath>
#include <set>

#include "tools/pipeline/reachability.h"

namespace pipeline {
namespace {

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// The order is relied on: CheckTemplate maps an index in this list back to a part, so no marble
// may be skipped or reordered.
std::vector<glm::vec3> TemplateCentres(const game::ModelTemplate& t) {
    std::vector<glm::vec3> c;
    for (const auto& part : t.parts)
        for (const auto& m : part.marbles) c.push_back(part.resetVector3 + m.localPosition);
    return c;
}

std::vector<std::string> CheckTemplate(const game::ModelTemplate& t, int paletteSize,
                                       const ContentLimits* limits) {
    std::vector<std::string> faults;
    auto fault = [&](std::string s) { faults.push_back(std::move(s)); };
    if (t.type.empty()) fault("model has no type name");
    // Written as a negated test so that NaN, which fails the comparison, is reported too.
    if (!(t.marbleRadius > 0)) fault("marble radius is not positive");
    if (!(t.vecScale.x > 0 && t.vecScale.y > 0 && t.vecScale.z > 0)) fault("vecScale is not positive");
    if (t.positionMarkers.size() < 2)
        fault("needs at least 2 position markers (the first is never thrown from), has " +
              std::to_string(t.positionMarkers.size()));
    for (const auto& p : t.positionMarkers)
        if (!Finite(p)) fault("a position marker is not a finite point");
    if (t.parts.empty()) {
        fault("model has no parts");
        return faults;
    }

    std::set<int> typeParts, colours;
    size_t marbleCount = 0;
    bool positionsFinite = true;
    for (size_t i = 0; i < t.parts.size(); ++i) {
        const auto& part = t.parts[i];
        const std::string name = "part " + std::to_string(i) + " (" + part.name + ")";
        // The stored id counts from 0 while the names in the message count from 1. Only ids in
        // range reach the set, so a bad id gives one fault here, not two.
        if (part.typePart < 0 || part.typePart > 99)
            fault(name + ": typePart " + std::to_string(part.typePart) + " outside Part_1..Part_100");
        else if (!typeParts.insert(part.typePart).second)
            fault(name + ": typePart " + std::to_string(part.typePart) + " used twice");
        if (!Finite(part.resetVector3)) positionsFinite = false;
        const float y = part.resetVector3.y;
        if (!(y >= 0.0f && y < 0.5f))
            fault(name + ": rest height " + std::to_string(y) + " not in [0, 0.5)");
        // Strictly rising: two parts at the same height are a fault, and so is a NaN height on
        // either side.
        if (i > 0 && !(t.parts[i - 1].resetVector3.y < y))
            fault(name + ": not above the part before it (parts go lowest first)");
        if (part.marbles.empty()) fault(name + ": no marbles");
        for (size_t k = 0; k < part.marbles.size(); ++k) {
            const auto& m = part.marbles[k];
            if (!Finite(m.localPosition)) positionsFinite = false;
            if (m.Number <= 0 || m.Number >= paletteSize) {
                fault(name + ": marble " + std::to_string(k) + " has colour number " +
                      std::to_string(m.Number) + " (palette targets are 1.." +
                      std::to_string(paletteSize - 1) + ")");
            } else {
                // Only valid numbers count as colours, so bad ones cannot help a model reach the
                // minimum below.
                colours.insert(m.Number);
            }
        }
        marbleCount += part.marbles.size();
    }
    // One fault covers however many bad positions were seen, and returning here keeps them out of
    // the sphere tests.
    if (!positionsFinite) {
        fault("a marble or part position is not finite");
        return faults;
    }

    if (limits) {
        auto range = [&](const char* what, size_t n, int lo, int hi) {
            if (int(n) < lo || int(n) > hi)
                fault(std::string(what) + " " + std::to_string(n) + " outside " +
                      std::to_string(lo) + ".." + std::to_string(hi));
        };
        range("parts", t.parts.size(), limits->minParts, limits->maxParts);
        range("colours", colours.size(), limits->minColours, limits->maxColours);
        range("marbles", marbleCount, limits->minMarbles, limits->maxMarbles);
    }

    if (!(t.marbleRadius > 0)) return faults;
    // Which part and index a flat marble number belongs to, for readable messages.
    auto where = [&](int flat) {
        for (size_t i = 0; i < t.parts.size(); ++i) {
            if (flat < int(t.parts[i].marbles.size()))
                return t.parts[i].name + " marble " + std::to_string(flat);
            // With parts of 10 and 5 marbles, flat 12 fails the first test, becomes 2 and names
            // marble 2 of the second part.
            flat -= int(t.parts[i].marbles.size());
        }
        return std::string("?");
    };
    SphereSet set(TemplateCentres(t), t.marbleRadius);
    auto overlaps = set.Overlaps(t.marbleRadius * 1e-3f);
    if (!overlaps.empty())
        fault(std::to_string(overlaps.size()) + " overlapping marble pair(s), first " +
              where(overlaps[0].first) + " and " + where(overlaps[0].second));
    int hidden = 0;
    std::string firstHidden;
    for (int i = 0; i < set.size(); ++i)
        if (!set.IsReachable(i)) {
            // The old count is tested, so only the first hidden marble is named while the rest are
            // just counted.
            if (hidden++ == 0) firstHidden = where(i);
        }
    if (hidden)
        fault(std::to_string(hidden) + " marble(s) no ray from outside can reach, first " +
              firstHidden);
    return faults;
}

}  // namespace pipeline
