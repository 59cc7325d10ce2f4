#include "game/selection/template_prefetch.h"

#include <chrono>
#include <exception>

#include "engine/log/log.h"

namespace game {

TemplatePrefetch::~TemplatePrefetch() {
    for (auto& [key, load] : loads_)
        if (load.valid()) load.wait();
}

void TemplatePrefetch::Start(TypeCatergory catergory, TypeModel model, Loader loader) {
    if (!loader) return;
    const Key key{catergory, model};
    if (loads_.count(key)) return;
    try {
        loads_[key] = std::async(std::launch::async, [loader = std::move(loader), catergory, model]() -> Loaded {
            try {
                return loader(catergory, model);
            } catch (const std::exception& e) {
                engine::Log().error("model template: reading {} failed: {}", ToString(model), e.what());
                return std::nullopt;
            }
        });
    } catch (const std::system_error& e) {
        // No thread to be had: the tap reads the template itself, as before.
        engine::Log().warn("model template: no worker for {}: {}", ToString(model), e.what());
        loads_.erase(key);
    }
}

bool TemplatePrefetch::Pending(TypeCatergory catergory, TypeModel model) const {
    return loads_.count(Key{catergory, model}) > 0;
}

bool TemplatePrefetch::Ready(TypeCatergory catergory, TypeModel model) const {
    auto it = loads_.find(Key{catergory, model});
    return it != loads_.end() && it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::optional<TemplatePrefetch::Loaded> TemplatePrefetch::Take(TypeCatergory catergory, TypeModel model) {
    auto it = loads_.find(Key{catergory, model});
    if (it == loads_.end()) return std::nullopt;
    Loaded loaded = it->second.get();
    loads_.erase(it);
    return loaded;
}

void TemplatePrefetch::Forget(TypeCatergory catergory, TypeModel model) {
    auto it = loads_.find(Key{catergory, model});
    if (it == loads_.end()) return;
    if (it->second.valid()) it->second.wait();
    loads_.erase(it);
}

void TemplatePrefetch::Forget(TypeCatergory catergory) {
    for (auto it = loads_.begin(); it != loads_.end();) {
        if (it->first.first != catergory) {
            ++it;
            continue;
        }
        if (it->second.valid()) it->second.wait();
        it = loads_.erase(it);
    }
}

}  // namespace game
