#pragma once

namespace game {

// Kinds of reminder days; stored as their int value.
enum class NotiType { NONE = 0, Monday_Thursday = 1, Friday = 2, Weekend = 3 };

}  // namespace game
