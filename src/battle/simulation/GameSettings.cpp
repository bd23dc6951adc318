/*
 * Scans the current spawn list on each call, so moved points take effect immediately.
 */
#include "battle/simulation/GameSettings.h"

eng::Vector3 GameSettings::GetSpawnPosition(SideType side, SpawnLoc type) const {
  for (const SpawnLocation& location : _spawnLocations) {
    if (location.side == side && location.type == type) return location.position;
  }
  return {};
}
