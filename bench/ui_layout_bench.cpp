// Layout plus hit test of a scroll list of 200 tiles (picture, filled picture, bar, percent
// text, button), per frame: the list scrolling, the list at rest, and, as the baseline,
// every element marked for layout each frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace engine;

// In the two-column grid this makes 100 rows, so the cells and gaps alone stand 100 * 520 + 99 *
// 20 = 53,980 units high, far more than the benchmarks scroll through.
constexpr int kTiles = 200;

// The world owns the objects; the pointers beside it are borrowed and stay useful only while the
// world and those objects live.
struct ListScene {
    World world;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<RectTransform*> all;

    ListScene() {
        world.Get<Input>().SetScreenSize(1080, 1920);
        world.Get<EventSystem>();
        GameObject& canvasGo = CreateUiObject(world, "Canvas");
        canvasGo.AddComponent<Canvas>();
        GameObject& view = CreateUiObject(world, "Scroll", &canvasGo.transform());
        view.GetComponent<RectTransform>()->Stretch({40, 200}, {-40, -300});
        view.AddComponent<Image>().SetColor({0.9f, 0.9f, 0.95f, 1});
        view.AddComponent<RectMask2D>();
        scroll = &view.AddComponent<ScrollRect>();
        scroll->horizontal = false;
        GameObject& contentGo = CreateUiObject(world, "Content", &view.transform());
        content = contentGo.GetComponent<RectTransform>();
        // The content hangs from the top edge at full width, so the height that the fitter gives
        // it extends downwards and a growing y scrolls towards later tiles.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        auto& grid = contentGo.AddComponent<GridLayoutGroup>();
        grid.cellSize = {480, 520};
        grid.spacing = {20, 20};
        grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid.constraintCount = 2;
        contentGo.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        scroll->SetContent(content);
        for (int i = 0; i < kTiles; ++i) {
            GameObject& tile = CreateUiObject(world, "Tile" + std::to_string(i), &contentGo.transform());
            tile.AddComponent<Image>();
            tile.AddComponent<Button>();
            // Makes a part of the current tile placed by anchors alone, as fractions of the tile,
            // and records its rect in `all`. SetAnchors follows Stretch so that `lo` and `hi` are
            // the anchors that stay.
            auto child = [&](const char* name, glm::vec2 lo, glm::vec2 hi) -> GameObject& {
                GameObject& go = CreateUiObject(world, name, &tile.transform());
                RectTransform& rt = *go.GetComponent<RectTransform>();
                rt.Stretch();
                rt.SetAnchors(lo, hi);
                all.push_back(&rt);
                return go;
            };
            // The tile's pictures and text refuse ray casts, which leaves the tile itself, with
            // its Image and Button, as the target of the hit test.
            child("IconDefault", {0.1f, 0.25f}, {0.9f, 0.95f}).AddComponent<Image>().raycastTarget = false;
            Image& icon = child("Icon", {0.1f, 0.25f}, {0.9f, 0.95f}).AddComponent<Image>();
            icon.SetType(Image::Type::Filled);
            icon.SetFillMethod(Image::FillMethod::Vertical);
            // The amount cycles through 0, 0.25, 0.5, 0.75 and 1, so neighbouring tiles differ in
            // how much of the picture is filled.
            icon.SetFillAmount(float(i % 5) / 4.0f);
            icon.raycastTarget = false;
            child("Bar", {0.1f, 0.08f}, {0.7f, 0.16f}).AddComponent<Image>().raycastTarget = false;
            // The right anchor follows the same cycle: tile 3 ends at 0.1 + 0.6 * 0.75 = 0.55, and
            // a full tile ends at 0.7, level with the bar behind it.
            Image& fill = child("Fill", {0.1f, 0.08f}, {0.1f + 0.6f * float(i % 5) / 4.0f, 0.16f}).AddComponent<Image>();
            fill.raycastTarget = false;
            Text& pct = child("Percent", {0.72f, 0.04f}, {0.95f, 0.2f}).AddComponent<Text>();
            pct.SetText(std::to_string(25 * (i % 5)) + "%");
            pct.SetFontSize(36);
            pct.raycastTarget = false;
            // With its five children this makes six entries per tile, 1,200 in all. The canvas,
            // the view and the content are not in the list.
            all.push_back(tile.GetComponent<RectTransform>());
        }
        // The first layout of the new tree happens in these frames, before any benchmark starts
        // its timer.
        world.Tick(1.0 / 60);
        world.Tick(1.0 / 60);
    }
};

// The scene is never deleted and keeps its state between benchmarks: the offset that one leaves
// behind is where the next one starts.
ListScene& Scene() {
    static auto* s = new ListScene();  // built once; shared by the benchmarks
    return *s;
}

void BM_ScrollingFrame(benchmark::State& state) {
    ListScene& s = Scene();
    UiSystem& ui = s.world.Get<UiSystem>();
    float y = 0;
    for (auto _ : state) {
        // The offset climbs in steps of 7 to 8001, the first value above 8000, and then jumps back
        // to 0 for one frame.
        y = y > 8000 ? 0 : y + 7;  // a drag moves the content a little every frame
        s.content->SetAnchoredPosition({0, y});
        // Refresh is called directly, without a world tick, so input and event handling stay out
        // of this figure. DoNotOptimize keeps the compiler from dropping the ray cast, whose
        // result is otherwise unused.
        ui.Refresh();
        auto hit = ui.RaycastScreen({540, 900});
        benchmark::DoNotOptimize(hit);
    }
    state.counters["quads"] = ui.stats().quads;
    state.counters["elements"] = ui.stats().elements;
}

void BM_IdleFrame(benchmark::State& state) {
    ListScene& s = Scene();
    UiSystem& ui = s.world.Get<UiSystem>();
    // Nothing in the loop changes the tree, so this is what a refresh and a hit test cost when no
    // new layout is asked for.
    for (auto _ : state) {
        ui.Refresh();
        auto hit = ui.RaycastScreen({540, 900});
        benchmark::DoNotOptimize(hit);
    }
}

// The baseline: as if every element had to be laid out again each frame.
void BM_EverythingDirtyFrame(benchmark::State& state) {
    ListScene& s = Scene();
    UiSystem& ui = s.world.Get<UiSystem>();
    for (auto _ : state) {
        // The marking is inside the timed loop, so its own cost is part of the baseline.
        for (RectTransform* rt : s.all) rt->SetLayoutDirty();
        ui.Refresh();
        auto hit = ui.RaycastScreen({540, 900});
        benchmark::DoNotOptimize(hit);
    }
    state.counters["rects"] = ui.stats().rectsComputed;
}

// A whole world frame with a finger dragging the list: input, events, scroll view, layout.
void BM_DragTick(benchmark::State& state) {
    ListScene& s = Scene();
    Input& in = s.world.Get<Input>();
    in.Feed(PointerEvent{PointerEvent::Type::Down, 1, {540, 600}});
    s.world.Tick(1.0 / 60);
    float y = 600;
    float dir = 6;
    for (auto _ : state) {
        // The finger moves 6 units a frame and turns at 1506 and at 396, the first steps past the
        // limits. One step back is within them again, so the direction does not flip twice.
        y += dir;
        if (y > 1500 || y < 400) dir = -dir;
        in.Feed(PointerEvent{PointerEvent::Type::Move, 1, {540, y}});
        s.world.Tick(1.0 / 60);
    }
    // The scene is shared, so the finger is lifted and that frame is run before returning;
    // otherwise the next user would inherit a drag in progress.
    in.Feed(PointerEvent{PointerEvent::Type::Up, 1, {540, y}});
    s.world.Tick(1.0 / 60);
}

// Prints the usual console table while keeping one time per benchmark name, then adds a summary
// line that compares them.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // The reported time is in the run's own unit. Dividing by the units per second and
            // multiplying by 1e6 gives microseconds: 1.5 ms becomes 1.5 / 1e3 * 1e6 = 1500.
            double us = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e6;
            // With repetitions, the first one holds the place until the median replaces it, and
            // other aggregates are ignored. Without them the single run is stored as it is.
            if (r.run_type == Run::RT_Aggregate) {
                if (r.aggregate_name == "median") times_[r.run_name.str()] = us;
            } else if (!times_.count(r.run_name.str()) || r.repetitions <= 1) {
                times_[r.run_name.str()] = us;
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // These keys have to match the registered function names. A benchmark that a filter left
        // out reads as 0, which is why the ratio is guarded against a zero divisor.
        double scroll = times_["BM_ScrollingFrame"], idle = times_["BM_IdleFrame"], dirty = times_["BM_EverythingDirtyFrame"];
        double tick = times_["BM_DragTick"];
        std::printf("%d tiles: scrolling %.1f us/frame, at rest %.1f us, everything dirty %.1f us (%.1fx), world frame "
                    "with a drag %.1f us\n",
                    kTiles, scroll, idle, dirty, scroll > 0 ? dirty / scroll : 0.0, tick);
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

BENCHMARK(BM_ScrollingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EverythingDirtyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragTick)->Unit(benchmark::kMicrosecond);

// A main of its own is needed to pass in the custom reporter. Initialize takes out the flags it
// knows, and whatever is left over ends the run with code 1.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
