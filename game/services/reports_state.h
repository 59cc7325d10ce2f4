#pragma once
#include <nlohmann/json.hpp>

namespace game {

// A service that shows its state in the state dump (values, last fetch status, queue length...).
class ReportsState {
public:
    virtual ~ReportsState() = default;
    virtual nlohmann::ordered_json State() const = 0;
};

}  // namespace game
