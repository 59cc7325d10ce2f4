#include "game/view/part_framing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/scene/camera.h"
#include "game/data/data_asset.h"
#include "game/model/marbles.h"
#include "game/model/model_controller.h"
#include "game/model/part_the_model.h"
#include "game/view/camera_follow.h"

namespace game {

float MarbleRadius(const PartTheModel& part) {
    const DataAsset* asset = DataAsset::I();
    const float radius = asset ? asset->MeshDefault : 0.05f;
    return radius * part.transform().lossyScale().x;
}

RestMarbles PartRestMarbles(const ModelController& model, int index) {
    RestMarbles out;
    const engine::Transform& root = model.transform();
    const int first = index < 0 ? 0 : index, last = index < 0 ? model.PartCount() : index + 1;
    for (int i = first; i < last; ++i) {
        const PartTheModel* part = model.Part(i);
        if (!part) continue;
        out.radius = std::max(out.radius, MarbleRadius(*part));
        for (const Marbles& m : part->MarblesList) out.centres.push_back(root.TransformPoint(part->resetVector3 + m.localPosition()));
    }
    return out;
}

namespace {

// A camera spot looking down +Z and how wide it sees: a point shows at
// 0.5 + (p - eye).xy / (2 (p - eye).z tanHalf (aspect, 1)) of the view.
struct Eye {
    glm::vec3 at;
    float tanHalf, aspect;
    glm::vec2 perUnit(float z) const { return 0.5f / (z * tanHalf * glm::vec2(aspect, 1.0f)); }
};

// The view rectangle the marbles cover, seen from `eye`.
ViewRect Silhouette(const RestMarbles& m, const Eye& eye) {
    ViewRect r{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (const glm::vec3& c : m.centres) {
        const glm::vec3 rel = c - eye.at;
        const glm::vec2 k = eye.perUnit(std::max(rel.z, 1e-4f));
        const glm::vec2 p = glm::vec2(0.5f) + glm::vec2(rel) * k, radius = glm::vec2(m.radius) * k;
        r.lo = glm::min(r.lo, p - radius);
        r.hi = glm::max(r.hi, p + radius);
    }
    return r;
}

}  // namespace

std::optional<glm::vec3> FramingOffset(const engine::Camera& camera, const FreeArea& area, const RestMarbles& marbles,
                                       float focusY) {
    if (marbles.empty()) return std::nullopt;
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& c : marbles.centres) {
        lo = glm::min(lo, c - marbles.radius);
        hi = glm::max(hi, c + marbles.radius);
    }
    Eye eye{{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, 0.0f}, std::tan(glm::radians(camera.fieldOfView) * 0.5f),
            camera.aspect()};
    if (!(eye.tanHalf > 0.0f) || !(eye.aspect > 0.0f)) return std::nullopt;
    const float nearest = camera.nearClipPlane * 4.0f;
    // From far enough to see the whole box, then closer: each step scales what the marbles
    // cover to the largest clear place for its shape, as seen from the step before.
    float distance = std::max(hi.x - lo.x, hi.y - lo.y) / eye.tanHalf + nearest;
    for (int step = 0; step < 4; ++step) {
        eye.at.z = lo.z - distance;
        const ViewRect seen = Silhouette(marbles, eye);
        const std::optional<ViewRect> place = area.Fit(seen.size());
        if (!place) return std::nullopt;
        // The covered middle as a spot at the front's distance, kept while the eye moves.
        const glm::vec2 spot = glm::vec2(eye.at) + (seen.centre() - 0.5f) / eye.perUnit(distance);
        distance = std::max(distance * seen.size().y / place->size().y, nearest);
        eye.at = glm::vec3(spot - (place->centre() - 0.5f) / eye.perUnit(distance), lo.z - distance);
    }
    // A tiny part stands back until one marble is no wider than allowed, its middle kept.
    if (const float allowed = marbles.radius / (eye.tanHalf * eye.aspect * kMaxMarbleShare); distance < allowed) {
        const glm::vec2 middle = Silhouette(marbles, eye).centre();
        const glm::vec2 spot = glm::vec2(eye.at) + (middle - 0.5f) / eye.perUnit(distance);
        distance = allowed;
        eye.at = glm::vec3(spot - (middle - 0.5f) / eye.perUnit(distance), lo.z - distance);
    }
    // What the steps leave over (the perspective of the last one) is taken back a little at
    // a time, the covered middle kept where it is.
    for (int step = 0; step < 10; ++step) {
        const ViewRect seen = Silhouette(marbles, eye);
        if (area.Clears(seen)) break;
        const glm::vec2 spot = glm::vec2(eye.at) + (seen.centre() - 0.5f) / eye.perUnit(distance);
        distance *= 1.02f;
        eye.at = glm::vec3(spot - (seen.centre() - 0.5f) / eye.perUnit(distance), lo.z - distance);
    }
    return glm::vec3{eye.at.x, eye.at.y - focusY, lo.z - distance};
}

bool FramePart(CameraFollow& rig, const ModelController& model, int index, float focusY) {
    const engine::Camera* camera = rig.Camera.Get();
    if (!camera) return false;
    const std::optional<glm::vec3> offset = FramingOffset(*camera, rig.freeArea, PartRestMarbles(model, index), focusY);
    if (!offset) return false;
    rig.OffSet = *offset;
    return true;
}

bool FrameModel(CameraFollow& rig, const ModelController& model, float focusY) {
    return FramePart(rig, model, -1, focusY);
}

PartOnScreen MeasurePart(const engine::Camera& camera, const ModelController& model, int index) {
    PartOnScreen out;
    const PartTheModel* part = model.Part(index);
    if (!part || part->MarblesList.empty()) return out;
    const float r = MarbleRadius(*part);
    out.lo = glm::vec2(1e30f);
    out.hi = glm::vec2(-1e30f);
    glm::vec3 sum(0.0f);
    for (const Marbles& m : part->MarblesList) {
        const glm::vec3 w = part->transform().TransformPoint(m.localPosition());
        sum += w;
        const glm::vec3 s = camera.WorldToScreenPoint(w);
        const float rp = camera.WorldToScreenPoint(w + camera.transform().up() * r).y - s.y;
        out.lo = glm::min(out.lo, glm::vec2(s) - glm::vec2(rp));
        out.hi = glm::max(out.hi, glm::vec2(s) + glm::vec2(rp));
    }
    const glm::vec3 mid = sum / float(part->MarblesList.size());
    const glm::vec3 up = camera.transform().up() * r;
    out.marblePixels = camera.WorldToScreenPoint(mid + up).y - camera.WorldToScreenPoint(mid - up).y;
    return out;
}

}  // namespace game
