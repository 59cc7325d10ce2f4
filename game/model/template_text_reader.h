#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/model/model_template.h"

namespace game {

// Reads template text straight into a ModelTemplate, checking every shape, count and number,
// without building a JSON tree: templates hold tens of thousands of numbers, and a tree is
// most of the cost of opening a model the first time. Any valid JSON is accepted (unknown
// fields are skipped); errors name the byte offset.
std::optional<ModelTemplate> ReadTemplateText(std::string_view text, std::string* error);

}  // namespace game
