#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/simulation/BattleLayout.h"
#include "battle/simulation/UnitTimingTable.h"

struct BalanceData;

// The data the rules take from what is drawn: the battlefield's layout and the characters' hit
// times and projectiles. Immutable once read; one copy serves every battle.
struct BattleData {
  BattleLayout layout;
  UnitTimingTable units;

  // data/battle/layout.json and data/battle/unitTimings.json of the built-in data. Throws
  // BattleDataError when a file is missing or invalid.
  static std::shared_ptr<const BattleData> LoadBuiltIn();
  static BattleData Parse(std::string_view layoutJson, std::string_view unitsJson);

  // What the balance document needs of these tables and misses: each text names the card. Every
  // hero card needs hit times for its default attack, for the skill animations its active skills
  // play, a projectile when it attacks from range and for each skill that fires one; the nexus
  // too. Empty when the two agree.
  std::vector<std::string> Check(const BalanceData& balance) const;
};
