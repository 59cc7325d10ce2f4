#pragma once
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/data/data_records.h"
#include "game/model/model_template.h"
#include "tools/pipeline/image.h"
#include "tools/pipeline/palette.h"

namespace game {

struct TimelapseOptions {
    int size = 480;   // square frames
    int frames = 80;  // at `delayCentiseconds` each: 9.6 seconds
    int delayCentiseconds = 12;
    int holdFrames = 12;  // the finished model turns this long at the end
    int supersample = 2;
    float yawDegrees = 35.0f;  // the view of the model's pictures; one full turn ends there
    float pitchDegrees = 20.0f;
    glm::vec3 background{232.0f, 240.0f, 250.0f};  // 0..255
    int threads = 4;
    // A file over this size is made again with frames a quarter smaller (twice at most).
    size_t maxBytes = size_t(8) << 20;
    // Set from another thread to stop a film being made (it then fails, leaving no files).
    const std::atomic<bool>* cancel = nullptr;
};

// Marbles as (part index, marble id) in the order they were coloured.
struct ColouringStep {
    int part = 0;
    int marble = 0;
};

// The order the record keeps: part by part in play order, each part's marbles in the order
// their colouring began. Ids that are out of range or repeated are skipped. For a finished
// model, marbles the record does not list are added at the end of their part, so the last
// frame shows the model as finished.
std::vector<ColouringStep> ColouringOrder(const ModelTemplate& t, const DataModel* record);

// One frame: the first `coloured` steps in colour, the rest in the base look, turned by
// `yawDegrees`, over the background (opaque).
pipeline::Image RenderTimelapseFrame(const ModelTemplate& t, const pipeline::Palette& palette,
                                     const std::vector<ColouringStep>& order, size_t coloured,
                                     float yawDegrees, const TimelapseOptions& options);

// How many steps frame f shows, and its turn: colouring spreads over the frames before the
// hold, and the turn ends at the pictures' view on the last frame.
size_t StepsShown(size_t steps, int frame, const TimelapseOptions& options);
float FrameYaw(int frame, const TimelapseOptions& options);

struct TimelapseResult {
    std::string gifPath, pngPath;
    size_t gifBytes = 0;
    int frames = 0;
};

// Renders every frame (on a few threads) and writes the animated GIF and a still PNG of the
// finished model. `progress` gets the share done, 0..1, from the calling thread. On failure
// nothing is left at the paths and `error` says why.
std::optional<TimelapseResult> ExportTimelapse(const ModelTemplate& t,
                                               const pipeline::Palette& palette,
                                               const std::vector<ColouringStep>& order,
                                               const std::string& gifPath,
                                               const std::string& pngPath,
                                               const TimelapseOptions& options, std::string* error,
                                               const std::function<void(float)>& progress = {});

}  // namespace game
