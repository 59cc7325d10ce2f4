/*
 * Model templates are read ahead of need by one worker thread fed from a queue. Start enters a
 * load in a map, which the calling side alone uses, and in the queue, which the mutex guards
 * together with the begun and stopping flags. Whoever sets begun first, the worker or a caller
 * taking or dropping the load, decides who runs it. The result travels through the load's promise
 * and future.
 */
#include "game/selection/template_prefetch.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <system_error>

#include "engine/log/log.h"

namespace game {

TemplatePrefetch::~TemplatePrefetch() {
    {
        // Changing the flag under the lock keeps the worker from missing it between testing its
        // condition and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void TemplatePrefetch::Start(TypeCatergory catergory, TypeModel model, Loader loader) {
    if (!loader) return;
    const Key key{catergory, model};
    if (loads_.count(key)) return;
    auto load = std::make_shared<Load>();
    load->key = key;
    load->loader = std::move(loader);
    load->result = load->promise.get_future();
    if (!worker_.joinable()) {
        try {
            worker_ = std::thread([this] { Work(); });
        } catch (const std::system_error& e) {
            // No thread to be had: the tap reads the template itself, as before.
            engine::Log().warn("model template: no worker for {}: {}", ToString(model), e.what());
            // No entry has been made yet, so Pending stays false and Take returns nothing for this
            // model.
            return;
        }
    }
    loads_[key] = load;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(load));
    }
    wake_.notify_one();
}

void TemplatePrefetch::Work() {
    for (;;) {
        std::shared_ptr<Load> load;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            load = std::move(queue_.front());
            queue_.pop_front();
            // Set under the same lock as the pop, so Unqueue never finds a load that is off the
            // queue but not begun.
            load->begun = true;
        }
        // Runs outside the lock, so a slow read doesn't block Start or Unqueue.
        Run(*load);
    }
}

void TemplatePrefetch::Run(Load& load) {
    try {
        load.promise.set_value(load.loader(load.key.first, load.key.second));
    } catch (const std::exception& e) {
        engine::Log().error("model template: reading {} failed: {}", ToString(load.key.second), e.what());
        // The promise must be fulfilled on failure too, as Take and Drop wait on its future.
        load.promise.set_value(std::nullopt);
    } catch (...) {
        engine::Log().error("model template: reading {} failed", ToString(load.key.second));
        load.promise.set_value(std::nullopt);
    }
}

bool TemplatePrefetch::Unqueue(const std::shared_ptr<Load>& load) {
    std::lock_guard lock(mutex_);
    if (load->begun) return false;
    load->begun = true;
    std::erase(queue_, load);
    return true;
}

bool TemplatePrefetch::Pending(TypeCatergory catergory, TypeModel model) const {
    return loads_.count(Key{catergory, model}) > 0;
}

bool TemplatePrefetch::Ready(TypeCatergory catergory, TypeModel model) const {
    auto it = loads_.find(Key{catergory, model});
    return it != loads_.end() && it->second->result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::optional<TemplatePrefetch::Loaded> TemplatePrefetch::Take(TypeCatergory catergory, TypeModel model) {
    auto it = loads_.find(Key{catergory, model});
    if (it == loads_.end()) return std::nullopt;
    std::shared_ptr<Load> load = std::move(it->second);
    loads_.erase(it);
    // With A running and B queued, Take(B) runs B here while the worker is still on A, so two
    // loader calls can overlap.
    if (Unqueue(load)) Run(*load);
    return load->result.get();
}

void TemplatePrefetch::Drop(std::map<Key, std::shared_ptr<Load>>::iterator it) {
    // One running is waited for: the next read of the model must not race it.
    if (!Unqueue(it->second)) it->second->result.wait();
    loads_.erase(it);
}

void TemplatePrefetch::Forget(TypeCatergory catergory, TypeModel model) {
    auto it = loads_.find(Key{catergory, model});
    if (it != loads_.end()) Drop(it);
}

void TemplatePrefetch::Forget(TypeCatergory catergory) {
    for (auto it = loads_.begin(); it != loads_.end();) {
        // Drop erases the current entry; a map's other iterators survive that.
        auto next = std::next(it);
        if (it->first.first == catergory) Drop(it);
        it = next;
    }
}

}  // namespace game
