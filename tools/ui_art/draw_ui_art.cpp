// Draws the interface art from simple vector shapes: nine-slice panels and buttons in soft
// greys (tinted in the game), white icons on clear backgrounds (tinted too) and a gold coin.
// Writes Sprites/UI/<Name>.png and ui_art.json with each picture's size and slice border.
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/pipeline/content_hash.h"
#include "tools/pipeline/image.h"
#include "tools/pipeline/vector_art.h"

using namespace pipeline;
using glm::vec2;
using glm::vec4;

namespace {

const vec4 kWhite{1, 1, 1, 1};
// Centre of the 128x128 canvas that Icon draws on.
const vec2 kMid{64, 64};

// The name becomes both the file name and the key in the index, so it must be unique: a second
// sprite of the same name would replace the first.
struct Sprite {
    std::string name;
    Image image;
    int border[4] = {0, 0, 0, 0};  // left, bottom, right, top
    bool tint = true;
};

// A soft toy-like slab: a darker lip below a white face, a faint highlight near the top.
Image Slab(int w, int h, float radius, float lip, float lipShade) {
    Image img(w, h);
    // One clear pixel is left on each side so the anti-aliased edge is not cut off by the image.
    vec2 half(w * 0.5f - 1, h * 0.5f - 1);
    Fill(img, RoundRect(vec2(w, h) * 0.5f, half, radius), vec4(lipShade, lipShade, lipShade + 0.02f, 1));
    // The face is shorter by the lip and moved up by half of it, so the top edges coincide. With h
    // = 128 and lip = 8 the slab spans rows 1 to 127 and the face 1 to 119, leaving 8 rows of lip.
    vec2 faceHalf(half.x, half.y - lip * 0.5f);
    Sdf face = RoundRect(vec2(w * 0.5f, h * 0.5f - lip * 0.5f), faceHalf, radius);
    FillGradient(img, face, kWhite, vec4(0.95f, 0.95f, 0.96f, 1), 0, float(h));
    // The highlight's corner radius equals its half height, which makes it a pill; at radius 40 it
    // covers rows 13 to 37. The intersection stops it spilling over the face's rounded corners.
    Sdf shine = Intersect(face, RoundRect(vec2(w * 0.5f, radius * 0.55f + 3), vec2(half.x - radius * 0.6f, radius * 0.3f), radius * 0.3f));
    Fill(img, shine, vec4(1, 1, 1, 0.6f));
    return img;
}

Image Icon(const Sdf& shape) {
    Image img(128, 128);
    Fill(img, shape, kWhite);
    return img;
}

// An "off" icon: the shape crossed by a slash, with a clear gap cut round the slash.
Sdf Slashed(const Sdf& shape) {
    // The gap must be cut before the slash is added, or it would remove the slash too. Radii 13
    // and 7 leave 6 clear pixels on either side.
    const glm::vec2 a{24, 24}, b{104, 104};
    return Union(Subtract(shape, Segment(a, b, 13)), Segment(a, b, 7));
}

Sdf Star(vec2 c, float outer, float inner, int points, float roundness) {
    std::vector<vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        // Vertices alternate between outer and inner radius, starting straight up; the sine is
        // negated because y runs down. Five points give steps of 36 degrees.
        float a = glm::radians(90.0f + 180.0f * float(i) / float(points));
        // Grow adds the roundness back at the end, so a tip keeps its asked reach: outer 52 with
        // roundness 6 puts the vertex at 46 and the rounded tip at 52.
        float r = (i % 2 == 0 ? outer : inner) - roundness;
        v.push_back(c + r * vec2(std::cos(a), -std::sin(a)));
    }
    return Grow(Polygon(v), roundness);
}

Sdf Speaker() {
    Sdf box = RoundRect({34, 64}, {10, 14}, 4);
    // The cone starts at x = 36, inside the box that ends at 44, so the two join without a seam.
    // Both sound icons use this shape and stay aligned.
    Sdf cone = Grow(Polygon({{36, 54}, {60, 32}, {60, 96}, {36, 74}}), 3);
    return Union(box, cone);
}

std::vector<Sprite> Draw() {
    std::vector<Sprite> s;
    // Gives all four sides the same border and takes over the image. The order of the calls is the
    // order of the entries in the index.
    auto add = [&](std::string name, Image img, int border, bool tint = true) {
        Sprite sp{std::move(name), std::move(img)};
        for (int& b : sp.border) b = border;
        sp.tint = tint;
        s.push_back(std::move(sp));
    };

    // Panels and buttons, white so the game can tint them; corners stay inside the border.
    add("Panel", Slab(128, 128, 40, 8, 0.86f), 40);
    add("Button", Slab(128, 128, 40, 12, 0.78f), 40);
    // The corner radius takes up nearly all of the half size of 63, leaving almost no straight
    // edge to stretch, so the border is 0.
    add("ButtonRound", Slab(128, 128, 62, 10, 0.78f), 0);
    {
        Image bar(128, 48);
        // The end caps have radius 23 and start at x = 1, so they end at 24, exactly the slice
        // border. BarFill uses the same outline to fit over it.
        Fill(bar, RoundRect({64, 24}, {63, 23}, 23), vec4(0.84f, 0.85f, 0.88f, 1));
        // Set two rows lower than the outer shape, this leaves a rim of 5 rows above and 1 below,
        // which makes the bar look sunken.
        Fill(bar, RoundRect({64, 26}, {61, 20}, 20), vec4(0.93f, 0.93f, 0.95f, 1));
        add("Bar", std::move(bar), 24);
        Image fill(128, 48);
        FillGradient(fill, RoundRect({64, 24}, {63, 23}, 23), kWhite, vec4(0.88f, 0.88f, 0.9f, 1), 0, 48);
        Fill(fill, RoundRect({64, 13}, {50, 5}, 5), vec4(1, 1, 1, 0.7f));
        add("BarFill", std::move(fill), 24);
    }
    {
        Image tile(128, 128);
        Fill(tile, RoundRect(kMid, {63, 63}, 32), vec4(0.88f, 0.89f, 0.92f, 1));
        // Raised by two rows, the face leaves a rim of 2 rows above and 6 below, so the tile looks
        // raised.
        Fill(tile, RoundRect({64, 62}, {60, 59}, 29), kWhite);
        add("Tile", std::move(tile), 36);
    }

    // Icons, 128x128, white on clear.
    add("back", Icon(Union(Union(Segment({70, 34}, {40, 64}, 9), Segment({40, 64}, {70, 94}, 9)),
                           Segment({44, 64}, {94, 64}, 9))), 0);
    {
        // The sweep from 60 to 330 degrees leaves a quarter of the ring open for the arrow head.
        Sdf ring = Arc(kMid, 32, 15, 60, 330);
        Sdf head = Grow(Polygon({{70, 14}, {94, 38}, {64, 46}}), 3);
        add("replay", Icon(Union(ring, head)), 0);
    }
    add("pause", Icon(Union(RoundRect({46, 64}, {11, 34}, 7), RoundRect({82, 64}, {11, 34}, 7))), 0);
    add("play", Icon(Grow(Polygon({{44, 32}, {96, 64}, {44, 96}}), 7)), 0);
    {
        Sdf bulb = Union(Circle({64, 52}, 30), Grow(Polygon({{48, 70}, {80, 70}, {74, 86}, {54, 86}}), 2));
        Sdf base = Union(RoundRect({64, 94}, {13, 4}, 4), RoundRect({64, 105}, {10, 4}, 4));
        Sdf spark = Arc({64, 52}, 18, 6, 100, 160);
        add("tips", Icon(Union(Subtract(bulb, spark), base)), 0);
    }
    {
        Sdf blob = Ellipse({64, 64}, {50, 42}, -12);
        Sdf thumb = Circle({84, 82}, 10);
        // The centre lies just outside the ellipse, so this circle bites into the rim, while the
        // thumb hole and the wells lie wholly inside.
        Sdf notch = Circle({104, 96}, 14);
        Sdf wells = Union(Union(Circle({40, 56}, 8), Circle({56, 36}, 8)),
                          Union(Circle({80, 38}, 8), Circle({36, 80}, 8)));
        add("palette", Icon(Subtract(Subtract(blob, Union(thumb, notch)), wells)), 0);
    }
    {
        // The offsets point inwards from each corner, hence their changing signs. Arms of 22 end
        // at 46 and 82, which keeps the middle of each side open.
        auto corner = [](vec2 c, vec2 dx, vec2 dy) {
            return Union(Segment(c, c + dx, 6), Segment(c, c + dy, 6));
        };
        Sdf frame = Union(Union(corner({24, 24}, {22, 0}, {0, 22}), corner({104, 24}, {-22, 0}, {0, 22})),
                          Union(corner({24, 104}, {22, 0}, {0, -22}), corner({104, 104}, {-22, 0}, {0, -22})));
        add("view_reset", Icon(Union(frame, Circle(kMid, 14))), 0);
    }
    {
        Sdf wand = Segment({30, 100}, {76, 54}, 7);
        Sdf tip = Star({86, 42}, 22, 8, 4, 2);
        Sdf sparks = Union(Star({38, 38}, 11, 4, 4, 1), Star({104, 92}, 10, 4, 4, 1));
        add("auto_fill", Icon(Union(Union(wand, tip), sparks)), 0);
    }
    // The cooldown ring, filled round as the seconds run, and the stop of a running auto-fill.
    add("ring", Icon(Subtract(Circle(kMid, 62), Circle(kMid, 50))), 0);
    add("stop", Icon(RoundRect(kMid, {32, 32}, 10)), 0);
    {
        Sdf body = RoundRect({64, 82}, {34, 28}, 10);
        // The legs carry on from the arc's ends at x = 44 and 84; their radius of 5.5 is half the
        // arc's thickness, so the widths match. They run to row 62, past the body's top at 54, to
        // join it.
        Sdf shackle = Union(Arc({64, 52}, 20, 11, 0, 180), Union(Segment({44, 52}, {44, 62}, 5.5f), Segment({84, 52}, {84, 62}, 5.5f)));
        Sdf keyhole = Union(Circle({64, 78}, 7), RoundRect({64, 90}, {3.5f, 9}, 3));
        add("lock", Icon(Union(Subtract(body, keyhole), shackle)), 0);
    }
    add("done_tick", Icon(Union(Segment({30, 66}, {54, 90}, 11), Segment({54, 90}, {98, 40}, 11))), 0);
    add("close", Icon(Union(Segment({36, 36}, {92, 92}, 10), Segment({92, 36}, {36, 92}, 10))), 0);
    // The arcs share a centre; radii 20 and 36 with thickness 8 leave a gap of 8 between them.
    add("sound_on", Icon(Union(Speaker(), Union(Arc({58, 64}, 20, 8, -50, 50), Arc({58, 64}, 36, 8, -50, 50)))), 0);
    // A cross takes the place of the waves here, so this one does not go through Slashed.
    add("sound_off", Icon(Union(Speaker(), Union(Segment({76, 48}, {104, 80}, 6), Segment({104, 48}, {76, 80}, 6)))), 0);
    {
        Sdf heads = Union(Ellipse({40, 92}, {15, 11}, 20), Ellipse({88, 82}, {15, 11}, 20));
        Sdf stems = Union(RoundRect({52, 62}, {4.5f, 30}, 3), RoundRect({100, 52}, {4.5f, 30}, 3));
        Sdf beam = Grow(Polygon({{48, 26}, {104, 14}, {104, 30}, {48, 42}}), 2);
        // Kept as one shape so the on and off icons cannot drift apart; the pairs below do the
        // same.
        Sdf note = Union(Union(heads, stems), beam);
        add("music", Icon(note), 0);
        add("music_off", Icon(Slashed(note)), 0);
    }
    {
        Sdf phone = Subtract(RoundRect(kMid, {22, 38}, 8), RoundRect({64, 60}, {14, 26}, 3));
        Sdf button = Circle({64, 94}, 4);
        // Each wave is drawn once per side, mirrored about the phone. The outer arcs sweep 50
        // degrees against 60 for the inner ones.
        Sdf waves = Union(Union(Arc({64, 64}, 34, 6, 150, 210), Arc({64, 64}, 34, 6, -30, 30)),
                          Union(Arc({64, 64}, 48, 6, 155, 205), Arc({64, 64}, 48, 6, -25, 25)));
        Sdf vibrate = Union(Union(phone, button), waves);
        add("vibrate", Icon(vibrate), 0);
        add("vibrate_off", Icon(Slashed(vibrate)), 0);
    }
    {
        // A fingertip's reach around a marble: a dot in a ring.
        Sdf reach = Union(Subtract(Circle(kMid, 44), Circle(kMid, 35)), Circle(kMid, 15));
        add("forgiving_tap", Icon(reach), 0);
        add("forgiving_tap_off", Icon(Slashed(reach)), 0);
    }
    {
        // A lens over a marble, its handle down to the right: find the marbles left.
        Sdf lens = Subtract(Circle({56, 56}, 38), Circle({56, 56}, 28));
        // The handle starts 39.6 from the lens centre, just beyond the rim's 38, and its round cap
        // of 10 overlaps the rim to join them.
        Sdf handle = Segment({84, 84}, {108, 108}, 10);
        Sdf marble = Circle({56, 56}, 13);
        Sdf find = Union(Union(lens, handle), marble);
        add("find_rest", Icon(find), 0);
        add("find_rest_off", Icon(Slashed(find)), 0);
        // A marble with its number on it.
        Sdf one = Union(Union(Segment({54, 46}, {68, 36}, 6), Segment({68, 36}, {68, 90}, 6)), Segment({54, 92}, {82, 92}, 6));
        Sdf numbered = Union(Subtract(Circle(kMid, 50), Circle(kMid, 41)), one);
        add("colour_numbers", Icon(numbered), 0);
        add("colour_numbers_off", Icon(Slashed(numbered)), 0);
    }
    {
        Sdf gear = Circle(kMid, 34);
        for (int i = 0; i < 8; ++i) {
            float a = 45.0f * i;
            vec2 dir(std::cos(glm::radians(a)), -std::sin(glm::radians(a)));
            // A tooth is turned by its own angle so that its longer side points outwards. It
            // reaches from 31 to 49 from the centre, overlapping the disc of radius 34 by 3.
            gear = Union(gear, RoundRect(kMid + dir * 40.0f, {9, 8}, 3, a));
        }
        // The hole is cut after the teeth are joined on, from the finished outline.
        add("settings", Icon(Subtract(gear, Circle(kMid, 14))), 0);
    }
    // The centre sits at 68 because the upper tip reaches further than the lower points: the star
    // spans about rows 16 to 111, which is balanced on the canvas.
    add("star", Icon(Star({64, 68}, 52, 22, 5, 6)), 0);
    {
        // A model still to come: a chunky toy figure in outline only (round head with ears,
        // a plump body, stubby arms and feet), tinted flat on the card.
        Sdf head = Union(Circle({64, 42}, 25), Union(Circle({43, 22}, 10), Circle({85, 22}, 10)));
        // The body starts at row 59 and the head ends at 67; such overlaps merge the parts into a
        // single filled shape.
        Sdf body = Ellipse({64, 86}, {31, 27});
        Sdf arms = Union(Ellipse({32, 82}, {9, 16}, -28), Ellipse({96, 82}, {9, 16}, 28));
        Sdf feet = Union(Ellipse({49, 113}, {14, 8}), Ellipse({79, 113}, {14, 8}));
        add("silhouette", Icon(Union(Union(head, body), Union(arms, feet))), 0);
    }
    {
        // The colour numbers' shapes: eight silhouettes told apart without colour, each big
        // enough behind a two-digit number.
        std::vector<vec2> hexagon;
        for (int i = 0; i < 6; ++i) {
            float a = glm::radians(60.0f * float(i));
            // The first vertex lies at angle 0, so the hexagon points left and right. Radius 56
            // plus the later growth of 4 reaches from x = 4 to 124.
            hexagon.push_back(kMid + 56.0f * vec2(std::cos(a), std::sin(a)));
        }
        // The lower part spans 18 to 110 and grows by 4 to 14 and 114, level with the outer edges
        // of the two lobes.
        Sdf heart = Union(Union(Circle({42, 48}, 28), Circle({86, 48}, 28)),
                          Grow(Polygon({{18, 60}, {110, 60}, {64, 114}}), 4));
        // The position in this array becomes the number in the file name, so inserting or
        // reordering entries changes which picture a number stands for.
        const Sdf shapes[] = {
            Circle(kMid, 54),
            RoundRect(kMid, {48, 48}, 10),
            Grow(Polygon({{64, 10}, {118, 108}, {10, 108}}), 6),
            Grow(Polygon({{64, 6}, {122, 64}, {64, 122}, {6, 64}}), 6),
            Star({64, 70}, 62, 30, 5, 6),
            Grow(Polygon(hexagon), 4),
            heart,
            Union(RoundRect(kMid, {22, 58}, 8), RoundRect(kMid, {58, 22}, 8)),
        };
        for (size_t i = 0; i < std::size(shapes); ++i) add("shape_" + std::to_string(i), Icon(shapes[i]), 0);
    }
    {
        // The coin keeps its own colours.
        Image coin(128, 128);
        // Later fills cover earlier ones, so the order matters. This dark disc has the same radius
        // as the next but sits 5 rows lower, and shows only as a crescent of thickness underneath.
        Fill(coin, Circle({64, 67}, 56), vec4(0.72f, 0.45f, 0.07f, 1));
        Fill(coin, Circle({64, 62}, 56), vec4(0.86f, 0.58f, 0.1f, 1));
        // The gradient rows 16 to 108 are this disc's own top and bottom, 62 minus and plus 46.
        FillGradient(coin, Circle({64, 62}, 46), vec4(1.0f, 0.84f, 0.3f, 1), vec4(0.96f, 0.7f, 0.16f, 1), 16, 108);
        // The same star drawn again 2 rows higher in a lighter colour leaves this one as a dark
        // lower edge.
        Fill(coin, Star({64, 64}, 28, 12, 5, 3), vec4(0.86f, 0.58f, 0.1f, 1));
        Fill(coin, Star({64, 62}, 28, 12, 5, 3), vec4(1.0f, 0.93f, 0.6f, 1));
        Fill(coin, Arc({64, 62}, 38, 7, 105, 165), vec4(1, 1, 1, 0.75f));
        add("coin", std::move(coin), 0, false);
    }
    {
        // A wrapped box with a bow; the ribbon shows as two narrow cuts down the middle.
        Sdf lid = RoundRect({64, 52}, {48, 12}, 5);
        // The box starts at row 66 and the lid ends at 64, so a clear line of 2 rows separates
        // them.
        Sdf box = RoundRect({64, 90}, {40, 24}, 6);
        Sdf loops = Union(Subtract(Ellipse({48, 30}, {17, 10}, 25), Ellipse({49, 30}, {8, 4}, 25)),
                          Subtract(Ellipse({80, 30}, {17, 10}, -25), Ellipse({79, 30}, {8, 4}, -25)));
        // The ribbon is the strip left between the cuts, from x = 58.5 to 69.5. The bow and knot
        // are added after the cutting, so they stay whole.
        Sdf cuts = Union(Segment({56, 40}, {56, 118}, 2.5f), Segment({72, 40}, {72, 118}, 2.5f));
        add("gift", Icon(Union(Subtract(Union(lid, box), cuts), Union(loops, Circle({64, 36}, 8)))), 0);
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    auto args = ParseGeneratorArgs(argc, argv, "draw_ui_art");
    if (!args) return 2;
    const std::string& out = args->out;
    const std::vector<std::string>& toolSources = args->toolSources;
    const bool force = args->force;
    // The hash covers the tool's sources, so editing a shape is enough to cause a redraw.
    const std::string hash = HashFiles(FilesUnder(toolSources, {".cpp", ".h", ".txt"}));
    const std::string stamp = out + "/.ui_art.hash";
    // Skips the work only when the index has content and the stamp matches; a missing picture
    // alone does not trigger a redraw, but the force option does.
    if (!force && !ReadText(out + "/ui_art.json").empty() && ReadText(stamp) == hash + "\n") {
        std::printf("draw_ui_art: UI art up to date (%s)\n", hash.c_str());
        return 0;
    }
    std::string err;
    nlohmann::ordered_json index;
    for (const Sprite& s : Draw()) {
        if (!WriteIfChanged(out + "/" + s.name + ".png", EncodePng(s.image), &err)) {
            std::fprintf(stderr, "draw_ui_art: %s\n", err.c_str());
            return 1;
        }
        // The list of string-keyed pairs becomes a JSON object and the lists of numbers become
        // arrays. The ordered type keeps the drawing order, so the output stays stable between
        // runs.
        index[s.name] = {{"size", {s.image.width, s.image.height}},
                         {"border", {s.border[0], s.border[1], s.border[2], s.border[3]}},
                         {"tint", s.tint}};
    }
    // The stamp goes last, and only if the index was written. After any failed write the old stamp
    // remains, so changed sources are still seen as out of date on the next run.
    if (!WriteIfChanged(out + "/ui_art.json", index.dump(2) + "\n", &err) ||
        !WriteIfChanged(stamp, hash + "\n", &err)) {
        std::fprintf(stderr, "draw_ui_art: %s\n", err.c_str());
        return 1;
    }
    std::printf("draw_ui_art: %zu pictures\n", index.size());
    return 0;
}
