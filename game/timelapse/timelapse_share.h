#pragma once
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/component.h"
#include "engine/core/object_id.h"
#include "game/timelapse/timelapse.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace game {

// The win screen's Share: films the open model (in the order its record keeps) on a worker
// thread into the pictures folder, shows a progress bar meanwhile and a toast naming the file
// (or saying why not) at the end. The game keeps running; leaving the scene stops the film.
class TimelapseShare : public engine::Component {
  public:
    engine::ObjectId panel;  // shown while a film renders
    engine::ObjectId fill;   // its bar, filled by the share done
    engine::ObjectId label;

    // Starts a film unless one is rendering. False (and a toast) when there is nothing to film.
    bool OnClickShare();
    bool busy() const { return job_ != nullptr; }
    // The files of the last film that was finished, for scripts and tests.
    const std::optional<TimelapseResult>& lastResult() const { return last_; }

    void Update() override;
    // Leaving the scene stops a film; quitting the game finishes it first, so a file the
    // player asked for is not lost.
    void OnDestroy() override;
    void OnApplicationQuit() override;

  private:
    struct Job {
        std::thread thread;
        std::atomic<float> progress{0};
        std::atomic<bool> finished{false};
        std::atomic<bool> cancel{false};
        std::optional<TimelapseResult> result;  // written by the worker before `finished`
        std::string error;
    };
    void Finish();
    void Toast(const std::string& message);

    std::unique_ptr<Job> job_;
    std::optional<TimelapseResult> last_;
};

// The Share button (at the bottom, above the end buttons) and its progress panel, under
// `parent`, with the component that runs them.
TimelapseShare& AddShareButton(engine::World& world, engine::Transform* parent);

}  // namespace game
