#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A list of listeners. Connecting returns a scoped Connection that disconnects when it
// is destroyed, so a listener owned by a component dies with it. Listeners added during
// a dispatch are not called by that dispatch; listeners removed during it are skipped.
template <typename... Args>
class Signal {
    struct Slot {
        std::function<void(Args...)> fn;
        bool alive = true;
    };
    using SlotList = std::vector<std::shared_ptr<Slot>>;

public:
    class Connection {
    public:
        Connection() = default;
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;
        Connection(Connection&& o) noexcept : slot_(std::move(o.slot_)) {}
        Connection& operator=(Connection&& o) noexcept {
            if (this != &o) {
                Disconnect();
                slot_ = std::move(o.slot_);
            }
            return *this;
        }
        ~Connection() { Disconnect(); }
        void Disconnect() {
            if (auto s = slot_.lock()) s->alive = false;
            slot_.reset();
        }
        bool IsConnected() const {
            auto s = slot_.lock();
            return s && s->alive;
        }

    private:
        friend class Signal;
        explicit Connection(std::weak_ptr<Slot> s) : slot_(std::move(s)) {}
        std::weak_ptr<Slot> slot_;
    };

    [[nodiscard]] Connection Connect(std::function<void(Args...)> fn) {
        auto slot = std::make_shared<Slot>(Slot{std::move(fn)});
        slots_.push_back(slot);
        return Connection(slot);
    }

    // For listeners that live as long as the signal's owner.
    void ConnectForever(std::function<void(Args...)> fn) {
        slots_.push_back(std::make_shared<Slot>(Slot{std::move(fn)}));
    }

    void Emit(Args... args) {
        SlotList snapshot = slots_;
        for (auto& s : snapshot) {
            if (s->alive) s->fn(args...);
        }
        std::erase_if(slots_, [](const auto& s) { return !s->alive; });
    }

    size_t ListenerCount() const {
        return std::count_if(slots_.begin(), slots_.end(), [](const auto& s) { return s->alive; });
    }

    void Clear() {
        for (auto& s : slots_) s->alive = false;
        slots_.clear();
    }

private:
    SlotList slots_;
};

}  // namespace engine
