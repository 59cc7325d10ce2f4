#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object_id.h"
#include "engine/render/sphere_visibility.h"

namespace engine {

// Parts that keep their places relative to each other hide each other's marbles: a part's
// own sets (sphere_visibility) keep what shows through its open ends, which the parts around
// it cover. Parts whose shape and place relative to the others have held for a few frames
// form one group; a worker finds from which directions each of their marbles can be seen past
// all of the group's marbles. While a part moves, changes shape or the group's work is under
// way, its own sets hold.
class SphereGroupVisibility {
public:
    // A part that may join this frame: drawn, and large enough to be culled. `geometry`
    // changes whenever its spheres do.
    struct Part {
        ComponentId id;
        uint64_t geometry = 0;
        glm::mat4 localToWorld{1.0f};
        const std::vector<glm::vec4>* spheres = nullptr;  // local centre, radius
    };
    // What the group knows of one member: per sphere (in the part's order) the directions it
    // is seen from and its centre, both in the group's space.
    struct Member {
        std::vector<sphere_visibility::DirectionSet> seen;
        std::vector<glm::vec3> centres;
        glm::mat4 groupFromLocal{1.0f};
    };

    // Frames a part must keep its shape and place before it joins a group.
    static constexpr int kSteadyFrames = 3;

    SphereGroupVisibility() = default;
    SphereGroupVisibility(const SphereGroupVisibility&) = delete;
    SphereGroupVisibility& operator=(const SphereGroupVisibility&) = delete;

    // Once a frame, with every part that may join. Starts the group's work when `work` is
    // true. Returns true when some part's sets changed (its list must be made again).
    bool Update(const std::vector<Part>& parts, bool work);
    // The group's sets for a part of the finished group; null otherwise.
    const Member* Find(ComponentId id) const;
    // The group's bounding sphere, in its space.
    const glm::vec4& bound() const { return bound_; }
    // True while the group wanted is not yet the one in use: its work is under way, waiting for
    // the work before it, or done and waiting for the next Update to take it in.
    bool Pending() const { return job_ || waiting_; }

private:
    struct Entry {
        ComponentId id;
        uint64_t geometry = 0;
        glm::mat4 groupFromLocal{1.0f};
        bool operator==(const Entry& o) const;
    };
    struct Job {
        std::vector<Entry> signature;
        std::vector<size_t> first;  // per member: its first sphere in `spheres`
        std::vector<glm::vec4> spheres;
        std::vector<sphere_visibility::DirectionSet> seen;
        std::atomic<bool> done{false};
    };
    struct Track {
        uint64_t geometry = 0;
        glm::mat4 groupFromLocal{1.0f};
        int steady = 0;
        bool present = false;
    };

    std::vector<Entry> Wanted(const std::vector<Part>& parts);
    void Start(std::vector<Entry> signature, const std::vector<Part>& parts);
    void Install(Job& job);

    ComponentId reference_{};
    bool hasReference_ = false;
    std::unordered_map<ComponentId, Track> tracks_;
    std::shared_ptr<Job> job_;
    std::vector<Entry> signature_;  // of the installed group
    std::unordered_map<ComponentId, Member> members_;
    glm::vec4 bound_{0.0f};
    bool waiting_ = false;
};

}  // namespace engine
