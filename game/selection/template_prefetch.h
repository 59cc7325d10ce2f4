#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "game/data/type_catergory.h"
#include "game/data/type_model.h"
#include "game/model/model_template.h"

namespace game {

// Reads and parses model templates on a worker thread ahead of need: when a category's list
// comes up its models are read in the background, so the tap that opens one finds its
// template ready instead of parsing it inside that frame. One thread reads them in turn:
// starting a thread per model cost the frame that lists them a millisecond or more. A take
// of a read still waiting its turn does that read itself at once. The loader runs on the
// worker and must only read shared state (files, immutable tables). Destroying the prefetch
// drops the reads not begun and waits for the one running.
class TemplatePrefetch {
public:
    using Loader = std::function<std::optional<ModelTemplate>(TypeCatergory, TypeModel)>;
    using Loaded = std::optional<ModelTemplate>;

    TemplatePrefetch() = default;
    TemplatePrefetch(const TemplatePrefetch&) = delete;
    TemplatePrefetch& operator=(const TemplatePrefetch&) = delete;
    ~TemplatePrefetch();

    // Queues the model's template unless a read of it is already queued, under way or done.
    void Start(TypeCatergory catergory, TypeModel model, Loader loader);
    bool Pending(TypeCatergory catergory, TypeModel model) const;
    // Whether the read has finished (so Take would not wait).
    bool Ready(TypeCatergory catergory, TypeModel model) const;
    // The read's result, waiting for it if it runs or reading it here if it has not begun,
    // and forgets it; nothing when no read was started. A failed read gives an empty Loaded.
    std::optional<Loaded> Take(TypeCatergory catergory, TypeModel model);
    // Drops a read (waits for it when it runs), so the next Start reads afresh.
    void Forget(TypeCatergory catergory, TypeModel model);
    // Forget for every read of the category.
    void Forget(TypeCatergory catergory);

private:
    using Key = std::pair<TypeCatergory, TypeModel>;
    struct Load {
        Key key;
        Loader loader;
        std::promise<Loaded> promise;
        std::future<Loaded> result;
        bool begun = false;  // guarded by mutex_
    };
    // Runs the load on the calling thread into its promise.
    static void Run(Load& load);
    // Takes the load off the queue if it has not begun; true when it was taken off.
    bool Unqueue(const std::shared_ptr<Load>& load);
    void Drop(std::map<Key, std::shared_ptr<Load>>::iterator it);
    void Work();

    std::map<Key, std::shared_ptr<Load>> loads_;  // the game thread's
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Load>> queue_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace game
