#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "foundation/BattleTypes.h"
#include "foundation/balance/BalanceEnums.h"
#include "platform/math/Vector3.h"

// Where heroes of a side and spawn type appear. Set-up moves x from the nexus; y and z stay.
struct SpawnLocation {
  SpawnLoc type = SpawnLoc::Front;
  SideType side = SideType::Left;
  eng::Vector3 position;  // world units
};

// How the camera closes in when the nexus are shoved towards the middle.
struct BattleSettings {
  bool reduceOrthoSize = false;
  // By the number of shoves still to come (the last entry for more).
  std::vector<float> orthoSizeReduceAmount;
};

// The battlefield as the rules see it: the two nexus, the spawn points and the lanes, in world
// units. It is mirror-symmetric about x = 0, so that the two clients of a Dual battle, each with its
// own team on the left, see mirror images of one battle. Read from data/battle/layout.json, the
// same with or without a window.
struct BattleLayout {
  // By side: Left, Right. Entry 0's y is the base of the lane depths.
  std::array<eng::Vector3, 2> nexusLocations;
  std::vector<SpawnLocation> spawnLocations;
  std::vector<float> lanes;  // each lane's depth offset from the base, one per lane
  float flyingHeight = 0.0f;
  BattleSettings battleSettings;

  // Throws BattleDataError naming `source` and the member at fault: missing or mistyped members,
  // no lane, a side or spawn type without its spawn point, or a layout that is not symmetric.
  static BattleLayout Parse(std::string_view json, std::string_view source);
};
