// Frames per second of the GL renderer in a 540x960 window (SDL's offscreen driver on Mesa's
// software rasteriser unless SDL_VIDEODRIVER says otherwise), for hollow marble models of
// shipped size and larger, along a fixed orbit of the camera. The baseline is the same scene
// drawn whole (no culling: every marble not enclosed, in part order), in alternating rounds of
// the same run; the counters give the share of marbles drawn and how many pixels of the culled
// picture differ from the whole one. An empty frame (clear and present) gives the fixed cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/world.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/png_writer.h"
#include "engine/render/render_frame_builder.h"
#include "engine/render/sphere_batch.h"
#include "engine/render/sphere_materials.h"
#include "engine/render/sphere_shapes.h"
#include "engine/scene/camera.h"
#include "game/model/template_text_reader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr float kRadius = 0.05f;

engine::SdlPlatform* Platform(int msaa) {
    static std::unique_ptr<engine::SdlPlatform> platforms[2];
    auto& p = platforms[msaa > 1 ? 1 : 0];
    if (!p) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::PlatformOptions o;
        o.hidden = true;
        o.vsync = false;
        o.msaaSamples = msaa;
        std::string why;
        p = engine::SdlPlatform::Create(o, &why);
        if (!p) {
            std::fprintf(stderr, "render bench: %s\n", why.c_str());
            std::exit(1);
        }
    }
    p->Resize(540, 960);
    return p.get();
}

// A ball shell `thickness` marbles thick with about `target` marbles.
std::vector<engine::SphereInstance> Shell(int target, float thickness) {
    float outer = 4.0f;
    std::vector<engine::SphereInstance> s;
    while ((s = engine::MakeBallShell(outer, thickness > 0 ? outer - thickness : 0.0f, kRadius)).size() < size_t(target)) {
        outer += 0.25f;
    }
    return s;
}

// The largest shipped model, its parts stacked at their rest places and centred.
std::vector<engine::SphereInstance> LargestShippedModel(std::string* name) {
    namespace fs = std::filesystem;
    std::optional<game::ModelTemplate> best;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(MARBLES_BENCH_CONTENT_DIR) / "PrefabModel", ec)) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        auto t = game::ReadTemplateText(text.str(), nullptr);
        if (t && (!best || t->MarbleCount() > best->MarbleCount())) best = std::move(t);
    }
    std::vector<engine::SphereInstance> out;
    if (!best) return out;
    *name = best->type;
    glm::vec3 sum(0.0f);
    for (const auto& part : best->parts) {
        for (const auto& m : part.marbles) {
            engine::SphereInstance s;
            s.position = part.resetVector3 + m.localPosition;
            s.radius = best->marbleRadius;
            sum += s.position;
            out.push_back(s);
        }
    }
    glm::vec3 centre = sum / float(std::max<size_t>(out.size(), 1));
    for (auto& s : out) s.position -= centre;
    return out;
}

struct Scene {
    engine::World world;
    engine::Camera* cam = nullptr;
    std::vector<engine::SphereBatch*> parts;
    float extent = 1.0f;
    // Distance of the eye from the model's centre; 0: far enough to frame the whole model.
    float eyeDistance = 0.0f;

    // The model split into horizontal slabs, one batch each, as a model's parts are; eight
    // colours plus the base look.
    explicit Scene(std::vector<engine::SphereInstance> marbles, int partCount = 6) {
        auto& mats = world.Get<engine::SphereMaterials>();
        mats.Add({{0.85f, 0.85f, 0.88f, 1}, 0.6f});
        for (int i = 0; i < 8; ++i) {
            float h = float(i) / 8.0f;
            mats.Add({{0.5f + 0.5f * std::cos(6.28f * h), 0.5f + 0.5f * std::cos(6.28f * (h + 0.33f)),
                       0.5f + 0.5f * std::cos(6.28f * (h + 0.66f)), 1},
                      0.85f});
        }
        float lo = 1e9f, hi = -1e9f;
        for (auto& m : marbles) {
            lo = std::min(lo, m.position.y);
            hi = std::max(hi, m.position.y);
            extent = std::max(extent, glm::length(m.position));
        }
        std::vector<std::vector<engine::SphereInstance>> slabs{size_t(partCount)};
        for (size_t i = 0; i < marbles.size(); ++i) {
            auto& m = marbles[i];
            m.material = uint16_t(i % 9);
            int k = std::clamp(int((m.position.y - lo) / (hi - lo + 1e-6f) * float(partCount)), 0, partCount - 1);
            slabs[size_t(k)].push_back(m);
        }
        auto& root = world.CreateObject("model");
        for (auto& slab : slabs) {
            auto& part = world.CreateObject("part", &root.transform());
            auto& b = part.AddComponent<engine::SphereBatch>();
            b.SetInstances(std::move(slab));
            parts.push_back(&b);
        }
        auto& camObj = world.CreateObject("cam");
        camObj.SetTag("MainCamera");
        cam = &camObj.AddComponent<engine::Camera>();
        cam->fieldOfView = 40.0f;
    }

    // The fixed camera path: a slow orbit with a gentle rise and fall, the model filling
    // most of the canvas width.
    void PlaceCamera(int64_t frame) {
        float a = float(frame) * 0.02f;
        float e = 0.35f * std::sin(float(frame) * 0.013f);
        float d = eyeDistance > 0 ? eyeDistance
                                  : extent / std::tan(glm::radians(cam->fieldOfView * 0.5f) * 9.0f / 16.0f) * 1.15f;
        glm::vec3 eye(d * std::cos(e) * std::sin(a), d * std::sin(e), -d * std::cos(e) * std::cos(a));
        cam->transform().SetPosition(eye);
        cam->transform().LookAt(glm::vec3(0.0f));
    }
};

// CPU time of every thread of the process: the rasteriser's threads included. On a busy
// machine this tracks the work a frame costs better than the wall clock does.
double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// CPU time of the calling thread alone.
double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double DrawFrame(engine::SdlPlatform& p, Scene& s, engine::RenderFrame& frame, int64_t n) {
    s.PlaceCamera(n);
    s.cam->SetPixelSize(p.canvasWidth(), p.canvasHeight());
    // A few marbles change look every frame, as colouring does.
    auto& part = *s.parts[size_t(n) % s.parts.size()];
    for (int k = 0; k < 8; ++k) {
        int i = int((n * 131 + k * 977) % part.count());
        part.SetMaterial(i, uint16_t((part.material(i) + 1) % 9));
    }
    engine::GatherRenderFrame(s.world, frame);
    p.renderer().Render(frame);
    double cpu = p.renderer().stats().cpuMs;
    // As in the game, no glFinish: a software rasteriser bins the next frame while it draws
    // this one. Timed rounds end with a glFinish, so no work is left uncounted.
    p.Present();
    return cpu;
}

// Share of pixels of two pictures of one size that differ visibly (any channel by more than
// `tolerance` of 255).
double DifferingShare(const engine::FrameImage& a, const engine::FrameImage& b, int tolerance) {
    if (a.rgba.size() != b.rgba.size() || a.rgba.empty()) return 1.0;
    size_t differ = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) {
            if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > tolerance) {
                ++differ;
                break;
            }
        }
    }
    return double(differ) / double(a.rgba.size() / 4);
}

// Waits for the workers to find what each part and the group of parts show (not timed: it
// happens off the frame). Parts join a group once they have held their places a few frames.
int64_t WaitForVisibility(engine::SdlPlatform& p, engine::GlRenderer& gl, Scene& scene, engine::RenderFrame& frame,
                          int64_t n) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (int round = 0; round < 2; ++round) {
        for (int k = 0; k <= engine::SphereGroupVisibility::kSteadyFrames; ++k) DrawFrame(p, scene, frame, n++);
        while (gl.spherePass().VisibilityPending() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            DrawFrame(p, scene, frame, n++);  // takes finished work in, starts what waited for it
        }
    }
    DrawFrame(p, scene, frame, n++);  // takes the results in
    return n;
}

// Pixels that differ between the culled and the whole picture, over frames spread along the
// orbit: the worst share, at two tolerances.
void ComparePictures(benchmark::State& state, engine::SdlPlatform& p, engine::GlRenderer& gl, Scene& scene,
                     engine::RenderFrame& frame) {
    double worstExact = 0, worstVisible = 0;
    for (int64_t at : {0, 40, 79, 117, 160, 203, 250, 300}) {
        engine::FrameImage pictures[2];
        for (int mode = 0; mode < 2; ++mode) {
            gl.spherePass().SetCulling(mode == 0);
            // The same view and looks for both: the look changes in DrawFrame follow the frame number.
            scene.PlaceCamera(at);
            scene.cam->SetPixelSize(p.canvasWidth(), p.canvasHeight());
            engine::GatherRenderFrame(scene.world, frame);
            p.renderer().Render(frame);
            p.renderer().ReadPixels(pictures[mode]);
            p.Present();
        }
        worstExact = std::max(worstExact, DifferingShare(pictures[0], pictures[1], 0));
        worstVisible = std::max(worstVisible, DifferingShare(pictures[0], pictures[1], 24));
    }
    gl.spherePass().SetCulling(true);
    state.counters["differ_pct"] = 100.0 * worstExact;
    state.counters["differ_visibly_pct"] = 100.0 * worstVisible;
}

// Each iteration draws a round of frames culled and a round drawn whole, alternating, so a busy
// machine slows both alike; fps is reported for both and as a ratio.
void RunModel(benchmark::State& state, std::vector<engine::SphereInstance> marbles, int msaa,
              const std::string& label = {}) {
    constexpr int kRound = 8;
    engine::SdlPlatform& p = *Platform(msaa);
    auto& gl = dynamic_cast<engine::GlRenderer&>(p.renderer());
    gl.SetSphereFeed(engine::GlSpherePass::Feed::Pulled);
    gl.spherePass().SetCulling(true);
    Scene scene(std::move(marbles));
    engine::RenderFrame frame;
    int64_t n = 0;
    double seconds[2] = {0, 0}, cpu[2] = {0, 0}, work[2] = {0, 0};
    int64_t frames[2] = {0, 0};
    double drawn = 0, total = 0;
    DrawFrame(p, scene, frame, n++);
    n = WaitForVisibility(p, gl, scene, frame, n);
    for (bool cull : {true, false}) {  // first upload and shader warm-up
        gl.spherePass().SetCulling(cull);
        for (int i = 0; i < 3; ++i) DrawFrame(p, scene, frame, n++);
    }
    for (auto _ : state) {
        for (int mode = 0; mode < 2; ++mode) {
            gl.spherePass().SetCulling(mode == 0);
            glFinish();
            auto t0 = std::chrono::steady_clock::now();
            double w0 = ProcessCpuSeconds();
            for (int i = 0; i < kRound; ++i) {
                cpu[mode] += DrawFrame(p, scene, frame, n++);
                if (mode == 0) {
                    const auto& st = p.renderer().stats();
                    drawn += st.spheresDrawn;
                    total += st.spheresDrawn + st.spheresCulled + st.spheresEnclosed;
                }
            }
            glFinish();
            seconds[mode] += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            work[mode] += ProcessCpuSeconds() - w0;
            frames[mode] += kRound;
        }
    }
    ComparePictures(state, p, gl, scene, frame);
    const auto& st = p.renderer().stats();
    double fpsCulled = double(frames[0]) / seconds[0];
    double fpsWhole = double(frames[1]) / seconds[1];
    state.counters["fps"] = fpsCulled;
    state.counters["fps_whole"] = fpsWhole;
    state.counters["culled_vs_whole"] = fpsCulled / fpsWhole;
    state.counters["cpu_ms"] = cpu[0] / double(frames[0]);
    state.counters["cpu_ms_whole"] = cpu[1] / double(frames[1]);
    // All threads' CPU per frame, and the culled draw's share of the whole one's.
    state.counters["work_ms"] = 1000.0 * work[0] / double(frames[0]);
    state.counters["work_vs_whole"] = work[0] / work[1];
    state.counters["draw_calls"] = st.drawCalls;
    state.counters["marble_draws"] = st.sphereDrawCalls;
    state.counters["marbles"] = double(st.spheresDrawn + st.spheresEnclosed + st.spheresCulled);
    state.counters["drawn_pct"] = total > 0 ? 100.0 * drawn / total : 0.0;
    state.SetLabel(label + p.renderer().Describe());
}

// Distance from the eye at which a marble of radius `radius` is `pixels` across, for a camera
// `viewHeight` pixels high.
float DistanceForMarblePixels(const engine::Camera& cam, int viewHeight, float radius, float pixels) {
    const float focal = 0.5f * float(viewHeight) / std::tan(glm::radians(cam.fieldOfView * 0.5f));
    return 2.0f * radius * focal / pixels;
}

// Numbers on marbles: frames with the first `labelled` of the eight colours carrying a number
// against frames with none, in alternating rounds of the same run (culling on for both). The
// third argument 0 frames the whole model (marbles about 5 px, numbers faded out); else the
// eye orbits close enough that the marbles facing it are that many pixels across, so the
// numbers are drawn (they show from 16 px up).
void BM_ColourNumbers(benchmark::State& state) {
    constexpr int kRound = 8;
    const int labelled = int(state.range(1));
    const float frontPixels = float(state.range(2));
    engine::SdlPlatform& p = *Platform(4);
    auto& gl = dynamic_cast<engine::GlRenderer&>(p.renderer());
    gl.SetSphereFeed(engine::GlSpherePass::Feed::Pulled);
    gl.spherePass().SetCulling(true);
    Scene scene(Shell(int(state.range(0)), 2.0f));
    if (frontPixels > 0) {
        scene.eyeDistance = scene.extent + DistanceForMarblePixels(*scene.cam, p.canvasHeight(), kRadius, frontPixels);
    }
    auto& mats = scene.world.Get<engine::SphereMaterials>();
    auto setLabels = [&](bool on) {
        for (int m = 1; m <= 8; ++m) {
            engine::SphereMaterial look = mats.list()[size_t(m)];
            look.label = on && m <= labelled ? m : 0;
            mats.Set(uint16_t(m), look);
        }
    };
    engine::RenderFrame frame;
    int64_t n = 0;
    DrawFrame(p, scene, frame, n++);
    n = WaitForVisibility(p, gl, scene, frame, n);
    for (bool on : {true, false}) {  // shader warm-up both ways
        setLabels(on);
        for (int i = 0; i < 3; ++i) DrawFrame(p, scene, frame, n++);
    }
    double seconds[2] = {0, 0}, work[2] = {0, 0}, caller[2] = {0, 0};
    int64_t frames[2] = {0, 0};
    // Each pair of rounds gives a ratio too: their median shrugs off the bursts of a busy
    // machine that the totals take in.
    std::vector<double> pairRatios;
    for (auto _ : state) {
        double round[2] = {0, 0};
        for (int mode = 0; mode < 2; ++mode) {
            setLabels(mode == 1);
            glFinish();
            auto t0 = std::chrono::steady_clock::now();
            double w0 = ProcessCpuSeconds(), c0 = ThreadCpuSeconds();
            for (int i = 0; i < kRound; ++i) DrawFrame(p, scene, frame, n++);
            glFinish();
            round[mode] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            seconds[mode] += round[mode];
            work[mode] += ProcessCpuSeconds() - w0;
            caller[mode] += ThreadCpuSeconds() - c0;
            frames[mode] += kRound;
        }
        pairRatios.push_back(round[1] / round[0]);
    }
    // MARBLES_BENCH_PICTURES=DIR keeps a numbered frame, to see what was measured.
    if (const char* dir = std::getenv("MARBLES_BENCH_PICTURES")) {
        setLabels(true);
        DrawFrame(p, scene, frame, n);
        engine::FrameImage picture;
        p.renderer().ReadPixels(picture);
        engine::WritePng(std::string(dir) + "/colour_numbers_" + std::to_string(labelled) + "_" +
                             std::to_string(int(frontPixels)) + ".png",
                         picture, nullptr);
    }
    const double msOff = 1000.0 * seconds[0] / double(frames[0]), msOn = 1000.0 * seconds[1] / double(frames[1]);
    state.counters["ms_numbers_off"] = msOff;
    state.counters["ms_numbers_on"] = msOn;
    state.counters["on_vs_off"] = msOn / msOff;
    state.counters["work_on_vs_off"] = (work[1] / double(frames[1])) / (work[0] / double(frames[0]));
    // The calling thread shades the corners and sets up the triangles, the rasteriser's threads
    // shade the pixels.
    state.counters["caller_ms_numbers_off"] = 1000.0 * caller[0] / double(frames[0]);
    state.counters["caller_on_vs_off"] = (caller[1] / double(frames[1])) / (caller[0] / double(frames[0]));
    if (!pairRatios.empty()) {
        std::nth_element(pairRatios.begin(), pairRatios.begin() + pairRatios.size() / 2, pairRatios.end());
        state.counters["on_vs_off_median"] = pairRatios[pairRatios.size() / 2];
    }
    state.counters["marbles"] = double(state.range(0));
    state.counters["front_marble_px"] = frontPixels;
    state.SetLabel(std::to_string(labelled) + " of 8 colours numbered, " +
                   (frontPixels > 0 ? "close up; " : "whole model; ") + p.renderer().Describe());
}

void BM_EmptyFrame(benchmark::State& state) {
    engine::SdlPlatform& p = *Platform(int(state.range(0)));
    engine::World world;
    auto& cam = world.CreateObject("cam").AddComponent<engine::Camera>();
    cam.SetPixelSize(p.canvasWidth(), p.canvasHeight());
    engine::RenderFrame frame;
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        engine::GatherRenderFrame(world, frame);
        p.renderer().Render(frame);
        p.Present();
        glFinish();
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["fps"] = double(state.iterations()) / seconds;
}

void BM_HollowModel(benchmark::State& state) {
    RunModel(state, Shell(int(state.range(0)), 2.0f), int(state.range(1)));
}

void BM_LargestShippedModel(benchmark::State& state) {
    std::string name;
    auto marbles = LargestShippedModel(&name);
    if (marbles.empty()) {
        state.SkipWithError("no model templates under the content folder");
        return;
    }
    RunModel(state, std::move(marbles), int(state.range(0)), name + ": ");
}

void BM_SolidBall(benchmark::State& state) {
    RunModel(state, Shell(int(state.range(0)), 0.0f), int(state.range(1)));
}

}  // namespace

BENCHMARK(BM_EmptyFrame)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HollowModel)
    ->Args({11000, 4})
    ->Args({20000, 4})
    ->Args({50000, 4})
    ->Args({100000, 4})
    ->Args({11000, 0})
    ->Args({20000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_LargestShippedModel)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ColourNumbers)
    ->Args({20000, 1, 0})
    ->Args({20000, 8, 0})
    ->Args({20000, 1, 24})
    ->Args({20000, 8, 24})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(8.0);
BENCHMARK(BM_SolidBall)->Args({20000, 4})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
