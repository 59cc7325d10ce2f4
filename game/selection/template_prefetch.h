#pragma once
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <utility>

#include "game/data/type_catergory.h"
#include "game/data/type_model.h"
#include "game/model/model_template.h"

namespace game {

// Reads and parses model templates on worker threads ahead of need: when a category's list
// comes up its models are read in the background, so the tap that opens one finds its
// template ready instead of parsing it inside that frame. The loader runs on the worker and
// must only read shared state (files, immutable tables). Destroying the prefetch waits for
// the loads still running.
class TemplatePrefetch {
public:
    using Loader = std::function<std::optional<ModelTemplate>(TypeCatergory, TypeModel)>;
    using Loaded = std::optional<ModelTemplate>;

    TemplatePrefetch() = default;
    TemplatePrefetch(const TemplatePrefetch&) = delete;
    TemplatePrefetch& operator=(const TemplatePrefetch&) = delete;
    ~TemplatePrefetch();

    // Starts reading the model's template unless a read of it is already under way or done.
    void Start(TypeCatergory catergory, TypeModel model, Loader loader);
    bool Pending(TypeCatergory catergory, TypeModel model) const;
    // Whether the read has finished (so Take would not wait).
    bool Ready(TypeCatergory catergory, TypeModel model) const;
    // The read's result, waiting for it if it still runs, and forgets it; nothing when no read
    // was started. A failed read gives an empty Loaded.
    std::optional<Loaded> Take(TypeCatergory catergory, TypeModel model);
    // Drops a read (waits for it when it still runs), so the next Start reads afresh.
    void Forget(TypeCatergory catergory, TypeModel model);
    // Forget for every read of the category.
    void Forget(TypeCatergory catergory);

private:
    using Key = std::pair<TypeCatergory, TypeModel>;
    std::map<Key, std::future<Loaded>> loads_;
};

}  // namespace game
