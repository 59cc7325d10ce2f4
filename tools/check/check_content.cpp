// Fails the build when shipped content would break the game or could not be played:
// prints one line per fault and exits non-zero.
#include <chrono>
#include <cstdio>
#include <string>

#include "tools/pipeline/content_check.h"

namespace {

// Per model, the two colours told apart worst under a simulated colour-vision deficiency, and
// every pair close enough to review.
void PrintColourVision(const pipeline::ContentReport& report) {
    auto name = [&](int n) { return n >= 0 && size_t(n) < report.paletteNames.size() ? report.paletteNames[size_t(n)] : "?"; };
    std::printf("\ncolour vision (CIE 1976 distance after simulation; confused below %.0f, close below %.0f)\n",
                pipeline::kConfusedDistance, pipeline::kCloseDistance);
    std::printf("%-28s %-32s %-7s %s\n", "model", "nearest pair", "eyes", "distance");
    for (const auto& m : report.models) {
        const auto& p = m.nearest;
        std::string pair = name(p.a) + " / " + name(p.b);
        std::printf("%-28s %-32s %-7s %.1f\n", (m.category + "/" + m.model).c_str(), pair.c_str(),
                    pipeline::ToString(p.deficiency), p.distance);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 3 && std::string(argv[2]) == "--quiet")) {
        std::fprintf(stderr, "usage: check_content CONTENT_DIR [--quiet]\n");
        return 2;
    }
    const bool quiet = argc == 3;
    auto t0 = std::chrono::steady_clock::now();
    auto report = pipeline::CheckContent(argv[1], pipeline::ContentLimits{});
    for (const auto& f : report.faults) std::fprintf(stderr, "check_content: %s\n", f.c_str());
    if (!quiet) {
        for (const auto& m : report.models)
            std::printf("%s/%s parts=%d colours=%d marbles=%d\n", m.category.c_str(), m.model.c_str(),
                        m.parts, m.colours, m.marbles);
        PrintColourVision(report);
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (!report.faults.empty()) {
        std::fprintf(stderr, "check_content: %zu fault(s) in %s\n", report.faults.size(), argv[1]);
        return 1;
    }
    std::printf("check_content: %zu models sound (%.0f ms)\n", report.models.size(), ms);
    return 0;
}
