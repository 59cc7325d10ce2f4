/*
 * Reads template text in a single forward pass, filling the ModelTemplate as the numbers go by.
 * The shared cursor walks objects and arrays and calls back for each key or element; a callback
 * that returns false gives up the read. Required fields are tracked with flags and checked once
 * their object has ended, so they may come in any order. The first argument to the cursor's
 * container and skip calls is the nesting depth: 0 for the root, 1 for its values, 2 for a part, 3
 * for a part's values.
 */
#include "game/model/template_text_reader.h"

#include <cmath>
#include <set>

#include "game/data/type_part.h"
#include "game/model/json_text_cursor.h"
#include "game/model/template_limits.h"

namespace game {

namespace {

using template_limits::kMaxColourNumber;
using template_limits::kMaxCoordinate;

class TemplateReader {
public:
    explicit TemplateReader(std::string_view text) : json_(text, template_limits::kMaxDepth) {}

    // The template is handed out only after the whole text has been accepted, so a partly filled
    // one never leaves here. On success `error` is left untouched.
    std::optional<ModelTemplate> Read(std::string* error) {
        ModelTemplate t;
        bool ok = ReadRoot(t);
        if (ok && !json_.AtEnd()) ok = Fail("text after the template");
        if (ok) return t;
        if (error) *error = json_.error();
        return std::nullopt;
    }

private:
    // Gives false, so a check can record its message and stop in one return statement.
    bool Fail(const std::string& why) { return json_.Fail(why); }

    bool ReadRoot(ModelTemplate& t) {
        bool format = false, type = false, scale = false, radius = false, markers = false, parts = false;
        bool ok = json_.Object(0, [&](const std::string& key) {
            // The single = is meant: it sets the flag and returns the same result to the cursor.
            if (key == "format") return format = ReadFormat();
            if (key == "type") {
                if (!json_.ReadString(t.type)) return Fail("\"type\" must be a model name");
                if (t.type.empty()) return Fail("\"type\" must be a model name");
                return type = true;
            }
            if (key == "vecScale") return scale = Vec3(t.vecScale, "vecScale");
            if (key == "marbleRadius") {
                if (!Coordinate(t.marbleRadius, "marbleRadius")) return false;
                // Tested after narrowing to float, so a value such as 1e-60, which is positive as
                // a double but becomes 0, is refused as well.
                if (!(t.marbleRadius > 0)) return Fail("marbleRadius must be positive");
                return radius = true;
            }
            if (key == "positionMarkers") return markers = ReadMarkers(t);
            if (key == "parts") return parts = ReadParts(t);
            return json_.SkipValue(1);
        });
        // The cursor already holds the reason here; the missing-field messages below are for an
        // object that was read to its end.
        if (!ok) return false;
        if (!format) return Fail("template has no \"format\"");
        if (!type) return Fail("template has no \"type\"");
        if (!scale) return Fail("template has no \"vecScale\"");
        if (!radius) return Fail("template has no \"marbleRadius\"");
        if (!markers) return Fail("template has no \"positionMarkers\"");
        if (!parts) return Fail("template has no \"parts\"");
        return true;
    }

    bool ReadFormat() {
        JsonNumber n;
        if (!json_.ReadNumber(n)) return false;
        if (!n.integer || n.value != 1) return Fail("unknown template format");
        return true;
    }

    bool ReadMarkers(ModelTemplate& t) {
        // Starting from empty means that reading the field again would replace the list, not add
        // to it.
        t.positionMarkers.clear();
        bool ok = json_.Array(1, [&] {
            glm::vec3 v;
            if (!Vec3(v, "a position marker")) return false;
            t.positionMarkers.push_back(v);
            return true;
        });
        if (!ok) return false;
        // An empty list is valid JSON and never runs the callback, so it has to be caught here.
        if (t.positionMarkers.empty()) return Fail("positionMarkers must be a non-empty list");
        return true;
    }

    bool ReadParts(ModelTemplate& t) {
        t.parts.clear();
        // The typePart numbers seen so far; each may belong to one part only.
        std::set<int> typeParts;
        bool ok = json_.Array(1, [&] {
            // Checked before the next part is read, so an overlong list stops at the first extra
            // part and the vector never grows past kTypePartCount.
            if (t.parts.size() >= size_t(kTypePartCount)) return Fail("more than " + std::to_string(kTypePartCount) + " parts");
            TemplatePart part;
            // Parts are counted from 0 in messages: the first one is "part 0".
            std::string where = "part " + std::to_string(t.parts.size());
            if (!ReadPart(part, where)) return false;
            if (!typeParts.insert(part.typePart).second) return Fail(where + ": typePart is used twice");
            t.parts.push_back(std::move(part));
            return true;
        });
        if (!ok) return false;
        if (t.parts.empty()) return Fail("parts must be a list of 1 to " + std::to_string(kTypePartCount) + " parts");
        return true;
    }

    bool ReadPart(TemplatePart& part, const std::string& where) {
        bool name = false, typePart = false, reset = false, marbles = false;
        bool ok = json_.Object(2, [&](const std::string& key) {
            if (key == "name") {
                if (!json_.ReadString(part.name)) return Fail(where + ": \"name\" must be text");
                return name = true;
            }
            if (key == "typePart") {
                JsonNumber n;
                if (!json_.ReadNumber(n)) return false;
                // The range is tested on the number as read, before the cast, because converting a
                // double that does not fit an int is undefined.
                if (!n.integer || n.value < 0 || n.value >= kTypePartCount)
                    return Fail(where + ": typePart must be 0.." + std::to_string(kTypePartCount - 1));
                part.typePart = int(n.value);
                return typePart = true;
            }
            if (key == "resetVector3") return reset = Vec3(part.resetVector3, where + " resetVector3");
            if (key == "marbles") return marbles = ReadMarbles(part, where);
            return json_.SkipValue(3);
        });
        if (!ok) return false;
        if (!name) return Fail(where + " has no \"name\"");
        if (!typePart) return Fail(where + " has no \"typePart\"");
        if (!reset) return Fail(where + " has no \"resetVector3\"");
        if (!marbles) return Fail(where + " has no \"marbles\"");
        return true;
    }

    // Marbles come as one flat list, four numbers each. With 0,0,0,5,1,0,0,7 the count k runs
    // 0..7: slots 0 to 2 fill the position, and slot 3 sets Number and stores the marble, giving
    // two marbles numbered 5 and 7.
    bool ReadMarbles(TemplatePart& part, const std::string& where) {
        part.marbles.clear();
        size_t k = 0;
        // Reused for each marble; all four values are overwritten before it is stored again, so
        // nothing carries over.
        TemplateMarble m;
        bool ok = json_.Array(3, [&] {
            JsonNumber n;
            if (!json_.ReadNumber(n)) return false;
            int slot = int(k++ % 4);
            if (slot < 3) {
                // Checked as a double, before the narrowing below. This repeats Coordinate's
                // limits because the number has already been read here to tell which slot it
                // belongs to.
                if (!std::isfinite(n.value) || std::abs(n.value) > kMaxCoordinate) return Fail(where + " marble is out of range");
                m.localPosition[slot] = float(n.value);
                return true;
            }
            // Marbles stored so far equals the index of this one, so the message also counts from
            // 0.
            if (!n.integer || n.value < 0 || n.value > kMaxColourNumber)
                return Fail(where + " marble " + std::to_string(part.marbles.size()) + ": colour number must be 0.." +
                            std::to_string(kMaxColourNumber));
            m.Number = int(n.value);
            part.marbles.push_back(m);
            return true;
        });
        if (!ok) return false;
        // Catches a list that ends in the middle of a marble: 6 numbers give 6 % 4 = 2, one whole
        // marble and two numbers left over.
        if (k == 0 || k % 4 != 0) return Fail(where + ": marbles must be x,y,z,Number per marble, at least one");
        return true;
    }

    // Asks whether a number comes next before reading it, so that text or a list in its place is
    // reported under the field's name. `out` is written only when the value has passed.
    bool Coordinate(float& out, const std::string& what) {
        if (!json_.NextIsNumber()) return Fail(what + " is not a number");
        JsonNumber n;
        if (!json_.ReadNumber(n)) return false;
        if (!std::isfinite(n.value) || std::abs(n.value) > kMaxCoordinate) return Fail(what + " is out of range");
        out = float(n.value);
        return true;
    }

    // Needs exactly three numbers. Too many is caught inside the callback, too few after the list
    // has ended: [1,2] leaves i at 2. By then x and y are already written, which does no harm
    // because the failed read discards the template.
    bool Vec3(glm::vec3& out, const std::string& what) {
        int i = 0;
        if (!json_.NextIs('[')) return Fail(what + " must be a list of 3 numbers");
        // The depth comes from the cursor because this is called at several levels: for a root
        // field, for an element of positionMarkers and for a field of a part.
        bool ok = json_.Array(json_.depth() + 1, [&] {
            // Must come before the indexing below, or a fourth number would be written past the
            // end of the vector.
            if (i >= 3) return Fail(what + " must be a list of 3 numbers");
            return Coordinate(out[i++], what);
        });
        if (!ok) return false;
        if (i != 3) return Fail(what + " must be a list of 3 numbers");
        return true;
    }

    // Moves forward through the text and is shared by all the methods above, so a reader can go
    // through its text once.
    JsonTextCursor json_;
};

}  // namespace

std::optional<ModelTemplate> ReadTemplateText(std::string_view text, std::string* error) {
    return TemplateReader(text).Read(error);
}

}  // namespace game
