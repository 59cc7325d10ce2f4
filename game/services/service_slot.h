#pragma once
#include <memory>
#include <utility>

#include "game/gameplay/seam_ref.h"

namespace game {

// One service of the locator: the installed implementation, or the null one when none is
// installed or the installed component has been destroyed.
template <typename I>
class ServiceSlot {
public:
    explicit ServiceSlot(std::unique_ptr<I> null) : null_(std::move(null)) {}

    I& Get() const {
        if (I* p = installed_.Get()) return *p;
        return *null_;
    }
    // A component (dropped when destroyed) or an object the caller keeps alive.
    void Install(I* service) {
        owned_.reset();
        installed_ = service;
    }
    // An object the slot keeps alive.
    void Install(std::shared_ptr<I> service) {
        installed_ = service.get();
        owned_ = std::move(service);
    }
    void Reset() { Install(static_cast<I*>(nullptr)); }
    bool IsNull() const { return installed_.Get() == nullptr; }

private:
    std::unique_ptr<I> null_;
    SeamRef<I> installed_;
    std::shared_ptr<I> owned_;
};

}  // namespace game
