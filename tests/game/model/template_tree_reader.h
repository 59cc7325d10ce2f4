#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/model/model_template.h"

namespace game::test {

// A second, independent reader of the template format over a parsed JSON tree: the oracle the
// game's own text reader is checked against (tests and the template fuzz target). Checks every
// shape, count and number (finite, in range); never throws.
std::optional<ModelTemplate> TemplateFromTree(const nlohmann::json& j, std::string* error = nullptr);
std::optional<ModelTemplate> TemplateFromTree(const nlohmann::ordered_json& j, std::string* error = nullptr);

}  // namespace game::test
