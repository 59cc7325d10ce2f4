// Nearest-hit ray casts against marble-sized spheres in ten part groups: the engine's
// Physics (a hierarchy per group, groups visited nearest first) against a brute-force loop
// and, when installed, Embree 3 with one instanced sphere scene per group.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/world.h"
#include "engine/physics/physics.h"

#ifdef MARBLES_HAVE_EMBREE
#include <embree3/rtcore.h>
#endif

namespace {

using namespace engine;

// Times single rays, and the building of the structures behind them, at several scene sizes.
// SceneOf hands each benchmark the same cached geometry and ray list for a given sphere count, so
// their times and hit rates can be compared. The ray benchmarks set up before the timed loop, walk
// the list cyclically and report the share of rays that hit. RatioReporter keeps the times as runs
// finish and, in Finalize, sets them against BM_Physics. Names and size arguments join the two
// halves: a renamed benchmark or a new size must be changed in the reporter as well as in the
// registrations.
constexpr int kGroups = 10;
constexpr int kRays = 4096;

// A model-like scene: ten shells of touching marbles (a body and limbs), each in its own
// local space with its own pose, the way a model's parts are laid out.
struct Scene {
    std::vector<std::vector<glm::vec4>> groups;  // local space
    std::vector<glm::mat4> poses;                // local to world
    std::vector<Ray> rays;
};

// The fixed seed gives the same scene on each run of a build. One generator serves shells and rays
// in turn, so an extra draw for a shell shifts everything after it. The division drops a
// remainder, and total must be at least kGroups or the radius divides by zero.
Scene MakeScene(int total) {
    Scene s;
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> u(0, 1);
    int per = total / kGroups;
    for (int g = 0; g < kGroups; ++g) {
        // Ellipsoid shell with semi-axes (a, b, c); marble radius from the shell's area.
        float a = 1.0f + 0.3f * float(g % 3), b = 1.5f + 0.2f * float(g % 4), c = 1.0f;
        // Approximate ellipsoid surface area, a power mean of the axis products. The radius then
        // gives each marble a square of side 2r: for g = 0 the axes 1, 1.5, 1 give about 16.9, and
        // with 100 marbles r is about 0.206.
        float area = 4.0f * 3.14159f * std::pow((std::pow(a * b, 1.6f) + std::pow(a * c, 1.6f) + std::pow(b * c, 1.6f)) / 3.0f, 1 / 1.6f);
        float r = 0.5f * std::sqrt(area / float(per));
        std::vector<glm::vec4> sph;
        sph.reserve(size_t(per));
        for (int i = 0; i < per; ++i) {
            // Uniform z and angle spread points evenly over a unit sphere, which the semi-axes
            // then stretch into the ellipsoid. The radius travels in w.
            float z = 2 * u(rng) - 1, phi = 6.2831853f * u(rng), q = std::sqrt(1 - z * z);
            sph.emplace_back(a * q * std::cos(phi), b * q * std::sin(phi), c * z, r);
        }
        s.groups.push_back(std::move(sph));
        // Two rows of five: x runs from -5.2 to 5.2 and y is -1.7 or 1.7, with odd groups pushed
        // back 0.3 in z.
        glm::vec3 at(float(g % 5) * 2.6f - 5.2f, float(g / 5) * 3.4f - 1.7f, 0.3f * float(g % 2));
        glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
        m = glm::rotate(m, 0.4f * float(g), glm::normalize(glm::vec3(1, 2, 3)));
        s.poses.push_back(m);
    }
    // Pick rays from a camera in front, aimed across the models' extent (most hit, some miss).
    glm::vec3 eye(0, 0, -20);
    for (int i = 0; i < kRays; ++i) {
        glm::vec3 target(u(rng) * 16 - 8, u(rng) * 9 - 4.5f, 0);
        // The direction must be unit length, because the brute-force solver leaves out the
        // division by its squared length.
        s.rays.push_back(Ray{eye, glm::normalize(target - eye)});
    }
    return s;
}

// Google Benchmark may call a benchmark function several times while it settles the iteration
// count; the cache makes the scene once per size. The returned reference stays valid as other
// sizes are added.
const Scene& SceneOf(int total) {
    static std::map<int, std::unique_ptr<Scene>> cache;
    auto& p = cache[total];
    if (!p) p = std::make_unique<Scene>(MakeScene(total));
    return *p;
}

// Column 3 is the translation. The rest must be a pure rotation for quat_cast, which holds because
// MakeScene applies no scale.
void Pose(Transform& t, const glm::mat4& m) {
    t.SetLocalPosition(glm::vec3(m[3]));
    t.SetLocalRotation(glm::quat_cast(glm::mat3(m)));
}

void BM_Physics(benchmark::State& state) {
    const Scene& s = SceneOf(int(state.range(0)));
    World world;
    for (int g = 0; g < kGroups; ++g) {
        GameObject& go = world.CreateObject("part");
        Pose(go.transform(), s.poses[size_t(g)]);
        go.AddComponent<SphereGroupCollider>().SetSpheres(s.groups[size_t(g)]);
    }
    Physics& physics = world.Get<Physics>();
    size_t i = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        // The 100 unit limit matches the other ray benchmarks. It is ample: the targets lie at
        // most about 22 units from the eye.
        auto hit = physics.Raycast(s.rays[i], 100.0f);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
        i = (i + 1) % s.rays.size();
    }
    // Close hit rates across the benchmarks of one size suggest that they trace the same scene.
    // Small differences can come from iteration counts that do not end on a whole pass of the
    // rays.
    state.counters["hit_rate"] = double(hits) / double(state.iterations());
}

void BM_BruteForce(benchmark::State& state) {
    const Scene& s = SceneOf(int(state.range(0)));
    std::vector<glm::mat4> inv;
    for (auto& m : s.poses) inv.push_back(glm::inverse(m));
    size_t i = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        const Ray& r = s.rays[i];
        float best = 100.0f;
        int bestIndex = -1;
        for (int g = 0; g < kGroups; ++g) {
            // The origin takes w = 1 and the direction w = 0, so that translation moves only the
            // origin. The poses are rigid, so lengths survive and t can be compared between
            // groups.
            glm::vec3 o = glm::vec3(inv[size_t(g)] * glm::vec4(r.origin, 1));
            glm::vec3 d = glm::vec3(inv[size_t(g)] * glm::vec4(r.direction, 0));
            for (size_t k = 0; k < s.groups[size_t(g)].size(); ++k) {
                const glm::vec4& sp = s.groups[size_t(g)][k];
                glm::vec3 oc = o - glm::vec3(sp);
                // Solves t² + 2bt + c = 0 for a unit direction. A marble of radius 0.2 dead ahead
                // at distance 20 gives b = -20, c = 399.96, disc = 0.04 and t = 20 - 0.2 = 19.8.
                float b = glm::dot(oc, d), c = glm::dot(oc, oc) - sp.w * sp.w, disc = b * b - c;
                // No real root means a miss; c > 0 with b > 0 means the origin is outside and the
                // sphere behind it. An origin inside has c < 0, and its negative entry distance is
                // clamped to 0 below.
                if (disc < 0 || (c > 0 && b > 0)) continue;
                float t = std::max(0.0f, -b - std::sqrt(disc));
                if (t < best) {
                    best = t;
                    // The index is local to its group and serves here just as a hit flag.
                    bestIndex = int(k);
                }
            }
        }
        hits += bestIndex >= 0;
        benchmark::DoNotOptimize(best);
        i = (i + 1) % s.rays.size();
    }
    state.counters["hit_rate"] = double(hits) / double(state.iterations());
}

// The hierarchies alone: rays already in each group's space, every group tried, no
// component lookups. The gap to BM_Physics is the cost of the scene around them.
void BM_TreesOnly(benchmark::State& state) {
    const Scene& s = SceneOf(int(state.range(0)));
    std::vector<SphereBvh> trees(kGroups);
    std::vector<glm::mat4> inv;
    for (int g = 0; g < kGroups; ++g) {
        trees[size_t(g)].Build(s.groups[size_t(g)]);
        inv.push_back(glm::inverse(s.poses[size_t(g)]));
    }
    // Transformed ahead of the loop, so the matrix work that BM_BruteForce times per ray is left
    // out here.
    std::vector<std::array<Ray, kGroups>> local(s.rays.size());
    for (size_t r = 0; r < s.rays.size(); ++r)
        for (int g = 0; g < kGroups; ++g)
            local[r][size_t(g)] = Ray{glm::vec3(inv[size_t(g)] * glm::vec4(s.rays[r].origin, 1)),
                                      glm::vec3(inv[size_t(g)] * glm::vec4(s.rays[r].direction, 0))};
    size_t i = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        float best = 100.0f;
        bool any = false;
        for (int g = 0; g < kGroups; ++g) {
            SphereBvh::Hit h;
            // The nearest distance so far is passed as the limit, so later groups can be cut
            // short. Since h.t replaces best without a comparison, the loop relies on Raycast
            // reporting nothing beyond that limit.
            if (trees[size_t(g)].Raycast(local[i][size_t(g)].origin, local[i][size_t(g)].direction, best, nullptr, h)) {
                best = h.t;
                any = true;
            }
        }
        hits += any;
        benchmark::DoNotOptimize(best);
        i = (i + 1) % s.rays.size();
    }
    state.counters["hit_rate"] = double(hits) / double(state.iterations());
}

// Hierarchy builds for every group of the scene (what loading a model costs).
void BM_Build(benchmark::State& state) {
    const Scene& s = SceneOf(int(state.range(0)));
    // One iteration builds and destroys the trees of all ten groups, so the time is per scene, not
    // per tree.
    for (auto _ : state) {
        for (auto& g : s.groups) {
            SphereBvh bvh;
            bvh.Build(g);
            benchmark::DoNotOptimize(bvh.nodeCount());
        }
    }
}

#ifdef MARBLES_HAVE_EMBREE
// Two levels, as in the engine's world: a sphere scene per group, instanced with its pose under
// one top scene. It owns raw Embree handles, released in the destructor, so it must not be copied.
struct EmbreeScene {
    RTCDevice device = nullptr;
    RTCScene top = nullptr;
    std::vector<RTCScene> parts;
    explicit EmbreeScene(const Scene& s) {
        device = rtcNewDevice("threads=1");
        top = rtcNewScene(device);
        for (int g = 0; g < kGroups; ++g) {
            RTCScene part = rtcNewScene(device);
            RTCGeometry geom = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_SPHERE_POINT);
            auto* v = static_cast<float*>(rtcSetNewGeometryBuffer(geom, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT4,
                                                                  4 * sizeof(float), s.groups[size_t(g)].size()));
            for (size_t k = 0; k < s.groups[size_t(g)].size(); ++k) {
                const glm::vec4& sp = s.groups[size_t(g)][k];
                v[4 * k] = sp.x, v[4 * k + 1] = sp.y, v[4 * k + 2] = sp.z, v[4 * k + 3] = sp.w;
            }
            rtcCommitGeometry(geom);
            rtcAttachGeometry(part, geom);
            // Attaching gave the scene its own reference, so this drops just the local one.
            rtcReleaseGeometry(geom);
            // A part is committed before the top scene that instances it, since the top scene's
            // build needs the finished part.
            rtcCommitScene(part);
            parts.push_back(part);
            RTCGeometry inst = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_INSTANCE);
            rtcSetGeometryInstancedScene(inst, part);
            // glm stores matrices by column, so the pose can be passed as it is.
            rtcSetGeometryTransform(inst, 0, RTC_FORMAT_FLOAT4X4_COLUMN_MAJOR, glm::value_ptr(s.poses[size_t(g)]));
            rtcCommitGeometry(inst);
            rtcAttachGeometry(top, inst);
            rtcReleaseGeometry(inst);
        }
        rtcCommitScene(top);
    }
    ~EmbreeScene() {
        rtcReleaseScene(top);
        for (auto p : parts) rtcReleaseScene(p);
        rtcReleaseDevice(device);
    }
};

void BM_Embree(benchmark::State& state) {
    const Scene& s = SceneOf(int(state.range(0)));
    EmbreeScene es(s);
    RTCIntersectContext ctx;
    rtcInitIntersectContext(&ctx);
    size_t i = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        const Ray& r = s.rays[i];
        // Made afresh for each ray because Embree writes the hit distance into tfar; a reused one
        // would carry the last hit's limit over.
        RTCRayHit rh{};
        rh.ray.org_x = r.origin.x, rh.ray.org_y = r.origin.y, rh.ray.org_z = r.origin.z;
        rh.ray.dir_x = r.direction.x, rh.ray.dir_y = r.direction.y, rh.ray.dir_z = r.direction.z;
        rh.ray.tnear = 0, rh.ray.tfar = 100.0f, rh.ray.mask = ~0u;
        // A miss leaves geomID untouched, so it must start invalid for the hit test below to work.
        rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        rh.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
        rtcIntersect1(es.top, &ctx, &rh);
        hits += rh.hit.geomID != RTC_INVALID_GEOMETRY_ID;
        benchmark::DoNotOptimize(rh);
        i = (i + 1) % s.rays.size();
    }
    state.counters["hit_rate"] = double(hits) / double(state.iterations());
}

void BM_EmbreeBuild(benchmark::State& state) {
    const Scene& s = SceneOf(int(state.range(0)));
    for (auto _ : state) {
        // The timed work also covers creating the device, the instances and the top scene, and
        // releasing them, which BM_Build has no counterpart for.
        EmbreeScene es(s);
        benchmark::DoNotOptimize(es.top);
    }
}
#endif

// Prints each benchmark's time against the engine's in the same run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // Seconds per iteration; with repetitions the median stands for the benchmark.
        for (const Run& r : runs) {
            // Reported times are in each benchmark's own unit, so they are brought to seconds and
            // stored as nanoseconds: 2.5 ms becomes 0.0025 s, then 2.5e6.
            double seconds = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            if (r.run_type == Run::RT_Aggregate) {
                // Aggregates share the run name of their repetitions, so the median overwrites the
                // single time stored before it.
                if (r.aggregate_name == "median") times_[r.run_name.str()] = seconds * 1e9;
            } else if (!times_.count(r.run_name.str()) || r.repetitions <= 1) {
                times_[r.run_name.str()] = seconds * 1e9;
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* n : {"1000", "10000", "100000"}) {
            auto get = [&](const std::string& base) {
                // Keys look like BM_Physics/1000. A benchmark that was filtered out or not built
                // yields 0, and its part of the line is dropped.
                auto it = times_.find(base + "/" + n);
                return it == times_.end() ? 0.0 : it->second;
            };
            double ours = get("BM_Physics");
            // Without an engine time there is nothing to compare with, so the whole size is
            // skipped.
            if (ours <= 0) continue;
            std::printf("%6s spheres: engine %.0f ns/ray", n, ours);
            if (double bf = get("BM_BruteForce"); bf > 0) std::printf(", brute force %.1fx slower", bf / ours);
            // This ratio runs the other way from brute force: 500 ns against Embree's 400 ns
            // prints 1.25x, and above 1 the engine is the slower.
            if (double em = get("BM_Embree"); em > 0) std::printf(", engine/embree %.2fx", ours / em);
            if (double t = get("BM_TreesOnly"); t > 0) std::printf(", trees alone in fixed order %.0f ns", t);
            if (double b = get("BM_Build"); b > 0) std::printf(", build %.2f ms", b / 1e6);
            if (double eb = get("BM_EmbreeBuild"); eb > 0) std::printf(" (embree %.2f ms)", eb / 1e6);
            std::printf("\n");
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

// The sizes must match the strings in RatioReporter::Finalize, or a size is timed but left out of
// the summary.
BENCHMARK(BM_Physics)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_TreesOnly)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_BruteForce)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_Build)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
#ifdef MARBLES_HAVE_EMBREE
BENCHMARK(BM_Embree)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_EmbreeBuild)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
#endif

int main(int argc, char** argv) {
    // Initialize takes the library's own flags out of argv, so what remains is unknown and ends
    // the run with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
