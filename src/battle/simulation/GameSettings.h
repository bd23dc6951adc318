#pragma once

#include <array>
#include <vector>

#include "battle/simulation/BattleLayout.h"
#include "foundation/BattleTypes.h"
#include "platform/math/Vector3.h"

// The battlefield of one battle: a copy of the layout whose spawn points set-up and the nexus
// shoves move.
class GameSettings {
 public:
  explicit GameSettings(const BattleLayout& layout)
      : _nexusLocations(layout.nexusLocations),
        _spawnLocations(layout.spawnLocations),
        _lanes(layout.lanes),
        _flyingHeight(layout.flyingHeight) {}

  // The first spawn point of that side and type; the zero vector when there is none.
  eng::Vector3 GetSpawnPosition(SideType side, SpawnLoc type) const;

  // The nexus of side s stands at entry s; entry 0's y is the base of the lane depths.
  const std::array<eng::Vector3, 2>& NexusLocations() const { return _nexusLocations; }
  std::vector<SpawnLocation>& SpawnLocations() { return _spawnLocations; }
  const std::vector<SpawnLocation>& SpawnLocations() const { return _spawnLocations; }
  const std::vector<float>& Lanes() const { return _lanes; }
  float FlyingHeight() const { return _flyingHeight; }

  // The local scale the nexus objects are made with: 0.3 in cooperative battles, 0.15 otherwise.
  static float NexusScale(BattleType type) { return type == BattleType::Coop ? 0.3f : 0.15f; }

 private:
  std::array<eng::Vector3, 2> _nexusLocations;
  std::vector<SpawnLocation> _spawnLocations;
  std::vector<float> _lanes;
  float _flyingHeight;
};
