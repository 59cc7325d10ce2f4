#pragma once

namespace engine {
class SaveStore;
}

namespace game {

// A win reward the player has been shown but not yet paid. It is kept in the save store from
// the moment the reward popup shows it, so that a game stopped before the player chooses
// still pays the base reward, once, at the next start.
namespace OwedWinReward {

void Hold(engine::SaveStore& store, int amount);
void Clear(engine::SaveStore& store);
// What is owed (a stored negative or missing amount owes nothing).
int Amount(const engine::SaveStore& store);
// Credits what is owed and clears the debt in the same transaction; gives the amount paid.
int PayLeftOver(engine::SaveStore& store);

}  // namespace OwedWinReward

}  // namespace game
