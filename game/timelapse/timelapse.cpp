/*
 * Renders a turning model as its marbles are coloured and saves a GIF plus a still PNG.
 * ColouringOrder turns a record into a list of steps; for each frame, StepsShown and FrameYaw give
 * the number of steps and the turn. ExportTimelapse renders frames in thread batches, feeds them
 * to a GifWriter in order and may start again at a smaller size when the file is too large.
 */
#include "game/timelapse/timelapse.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <thread>

#include "game/data/type_part.h"
#include "game/timelapse/gif_writer.h"
#include "tools/pipeline/splat_renderer.h"

namespace game {

// Parts follow in template order, and within a part the record's order is kept. Without a record
// there are no steps.
std::vector<ColouringStep> ColouringOrder(const ModelTemplate& t, const DataModel* record) {
    std::vector<ColouringStep> order;
    for (size_t p = 0; p < t.parts.size(); ++p) {
        const int count = int(t.parts[p].marbles.size());
        std::vector<bool> seen(size_t(count), false);
        if (record) {
            const auto* part =
                record->DataPartTheModel.Find(static_cast<TypePart>(t.parts[p].typePart));
            if (part && *part)
                for (int id : (*part)->listIdMarblesFillColor) {
                    // Ids outside the template and repeats are skipped, so later indexing stays in
                    // range: with 3 marbles, the list 2, 2, 5, 0 gives steps 2 and 0.
                    if (id < 0 || id >= count || seen[size_t(id)]) continue;
                    seen[size_t(id)] = true;
                    order.push_back({int(p), id});
                }
        }
        // In a finished model every marble gets a step; those the record does not list come last
        // in their part.
        if (record && record->IsDone)
            for (int id = 0; id < count; ++id)
                if (!seen[size_t(id)]) order.push_back({int(p), id});
    }
    return order;
}

namespace {

// Framing that holds for every turn: the upright cylinder round the model, as seen from the
// view's pitch, centred on the middle of its axis.
void FixFraming(const std::vector<pipeline::Splat>& splats, float pitchDegrees,
                pipeline::SplatView& view) {
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const auto& s : splats) lo = glm::min(lo, s.centre), hi = glm::max(hi, s.centre);
    view.pivot = (lo + hi) * 0.5f;
    float reach = 0, radius = 0;
    for (const auto& s : splats) {
        reach = std::max(
            reach, glm::length(glm::vec2(s.centre.x - view.pivot.x, s.centre.z - view.pivot.z)));
        radius = std::max(radius, s.radius);
    }
    // The bounds so far cover centres only; the largest radius is added so that marbles on the rim
    // fit whole.
    reach += radius;
    const float halfHeight = (hi.y - lo.y) * 0.5f + radius;
    const float pitch = glm::radians(pitchDegrees);
    // A tilted view also sees the depth of the cylinder: half height 2, reach 1 and pitch 30 give
    // 2 * 0.866 + 1 * 0.5, about 2.23.
    const float tall = halfHeight * std::cos(pitch) + reach * std::abs(std::sin(pitch));
    view.extent = std::max(2.0f * std::max(reach, tall), 1e-3f);
}

}  // namespace

pipeline::Image RenderTimelapseFrame(const ModelTemplate& t, const pipeline::Palette& palette,
                                     const std::vector<ColouringStep>& order, size_t coloured,
                                     float yawDegrees, const TimelapseOptions& options) {
    std::vector<size_t> firstOfPart;
    std::vector<pipeline::Splat> splats;
    for (const auto& part : t.parts) {
        // Remembers where each part starts in the flat list: parts of 4 and 3 marbles start at 0
        // and 4, so marble 2 of part 1 is splat 6.
        firstOfPart.push_back(splats.size());
        for (const auto& m : part.marbles) {
            const auto& base =
                palette.colours.empty() ? pipeline::PaletteColour{} : palette.colours[0];
            splats.push_back({part.resetVector3 + m.localPosition, t.marbleRadius,
                              base.rgb / 255.0f, base.gloss});
        }
    }
    pipeline::SplatView view;
    FixFraming(splats, options.pitchDegrees, view);
    for (size_t k = 0; k < std::min(coloured, order.size()); ++k) {
        const ColouringStep& s = order[k];
        const int n = t.parts[size_t(s.part)].marbles[size_t(s.marble)].Number;
        // Number 0 keeps the base look of palette entry 0, and so do numbers outside the palette.
        if (n <= 0 || n >= palette.size()) continue;
        auto& splat = splats[firstOfPart[size_t(s.part)] + size_t(s.marble)];
        splat.rgb = palette.colours[size_t(n)].rgb / 255.0f;
        splat.gloss = palette.colours[size_t(n)].gloss;
    }
    view.size = options.size;
    view.supersample = options.supersample;
    view.yawDegrees = yawDegrees;
    view.pitchDegrees = options.pitchDegrees;
    pipeline::Image img = pipeline::RenderSplats(splats, view);
    const glm::vec3 bg = options.background;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            uint8_t* p = img.At(x, y);
            // Blends onto the background by alpha: 200 at alpha 51 over 100 gives 200 * 0.2 + 100
            // * 0.8 = 120.
            const float a = float(p[3]) / 255.0f;
            for (int ch = 0; ch < 3; ++ch)
                p[ch] = uint8_t(std::lround(float(p[ch]) * a + bg[ch] * (1.0f - a)));
            p[3] = 255;
        }
    return img;
}

size_t StepsShown(size_t steps, int frame, const TimelapseOptions& o) {
    // The hold frames at the end show the finished colouring. With 100 steps, 50 frames and 10
    // held, frame 19 shows 50 steps and frames from 39 on show all 100.
    const int colouring = std::max(1, o.frames - o.holdFrames);
    if (frame + 1 >= colouring) return steps;
    return size_t(double(steps) * double(frame + 1) / double(colouring));
}

float FrameYaw(int frame, const TimelapseOptions& o) {
    // The last frame has made the full 360 degrees, so the loop goes on without a jump: with 36
    // frames, frame 0 stands at 10 degrees.
    return o.yawDegrees + 360.0f * float(frame + 1) / float(std::max(1, o.frames));
}

std::optional<TimelapseResult> ExportTimelapse(
    const ModelTemplate& t, const pipeline::Palette& palette,
    const std::vector<ColouringStep>& order, const std::string& gifPath, const std::string& pngPath,
    const TimelapseOptions& o, std::string* error, const std::function<void(float)>& progress) {
    // Removes the still too, so that no PNG stays behind without its GIF.
    auto fail = [&](const std::string& why) -> std::optional<TimelapseResult> {
        if (error) *error = why;
        std::error_code ec;
        std::filesystem::remove(pngPath, ec);
        return std::nullopt;
    };
    if (t.MarbleCount() == 0) return fail("the model has no marbles");
    const int frames = std::max(1, o.frames);
    auto render = [&](int f) {
        return RenderTimelapseFrame(t, palette, order, StepsShown(order.size(), f, o),
                                    FrameYaw(f, o), o);
    };

    // The last frame first: it is the still picture, and with the first frame (all base
    // look) it holds every colour the animation shows.
    const pipeline::Image last = render(frames - 1);
    std::string why;
    if (!pipeline::WriteIfChanged(pngPath, pipeline::EncodePng(last), &why)) return fail(why);
    const pipeline::Image first = render(0);
    GifWriter gif(o.size, o.size, o.delayCentiseconds, {&first, &last});
    if (!gif.Open(gifPath, &why)) return fail(why);

    // Frames are rendered in batches on a few threads and written in order.
    const int threads = std::max(1, std::min(o.threads, int(std::thread::hardware_concurrency())));
    std::vector<pipeline::Image> batch(static_cast<size_t>(threads));
    for (int start = 0; start < frames; start += threads) {
        const int n = std::min(threads, frames - start);
        std::vector<std::thread> pool;
        for (int i = 0; i < n; ++i) {
            const int f = start + i;
            if (f == 0 || f == frames - 1) continue;
            // f and i are copied because the loop moves on while threads run. Each thread writes
            // its own batch entry, so these writes need no lock.
            pool.emplace_back([&, f, i] { batch[size_t(i)] = render(f); });
        }
        // The threads refer to local variables, so all must end before any return below.
        for (auto& th : pool) th.join();
        if (o.cancel && *o.cancel) {
            gif.Abandon();
            return fail("stopped");
        }
        for (int i = 0; i < n; ++i) {
            const int f = start + i;
            const pipeline::Image& img = f == 0 ? first : f == frames - 1 ? last : batch[size_t(i)];
            if (!gif.Add(img, &why)) return fail(why);
        }
        if (progress) progress(float(start + n) / float(frames));
    }
    if (!gif.Finish(&why)) return fail(why);
    TimelapseResult r;
    r.gifPath = gifPath;
    r.pngPath = pngPath;
    r.frames = frames;
    std::error_code ec;
    r.gifBytes = size_t(std::filesystem::file_size(gifPath, ec));
    // Each retry takes three quarters of the size and writes over both files; below 240 the result
    // is kept whatever its bytes. A size of 400 can go to 300 and then 225, but no further.
    if (r.gifBytes > o.maxBytes && o.size >= 240) {
        TimelapseOptions smaller = o;
        smaller.size = o.size * 3 / 4;
        return ExportTimelapse(t, palette, order, gifPath, pngPath, smaller, error, progress);
    }
    return r;
}

}  // namespace game
