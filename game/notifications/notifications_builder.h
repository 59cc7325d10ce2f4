#pragma once
#include "engine/core/world.h"

namespace game {

class NotificationManager;

// Adds the reminders to the game scene: the plan keeper with the texts from the content
// asset, the delivery of reminders that fall due while the game runs, and the in-game banner
// at the top of `canvas`. The plan is kept next to the save store's file.
NotificationManager& BuildNotifications(engine::World& world, engine::Transform& canvas);

}  // namespace game
