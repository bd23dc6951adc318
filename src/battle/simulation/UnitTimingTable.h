#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "battle/simulation/components/HitEventType.h"

// What the rules need of a character's animations and effects: when its attack and skill animations
// hit, and how its projectiles fly. The presentation times its animations from the same table, so
// what a player sees hit is what the rules hit. Read from data/battle/unitTimings.json.
struct UnitTiming {
  // A projectile of the character: present when the character has its art.
  struct Projectile {
    bool present = false;
    float speed = 0.0f;   // world units per second
    float height = 0.0f;  // of the visual arc, world units
  };
  // The visual of an area the character leaves.
  struct Aoe {
    bool body = false;
    bool explosion = false;
  };

  std::string key;  // the card key; "Nexus" for both nexus
  std::array<std::vector<float>, static_cast<int>(HitEventType::Max)> hitTimes;  // s, ascending
  Projectile projectile;  // the default attack's
  std::array<Projectile, 4> skillProjectiles;  // skills 1 to 4
  Aoe aoe;

  // The hit times of one animation, in order; empty when it has none.
  const std::vector<float>& GetHitTimes(HitEventType type) const;
  // The projectile of a skill (1 to 4; any other value, the default attack's). Without that art a
  // skill falls back to skill 1's, and skill 0 or below to the default attack's: a melee hero
  // whose server-given skill has an id past 4 still fires skill 1's.
  const Projectile& GetProjectile(int skill) const;
};

class UnitTimingTable {
 public:
  static constexpr std::string_view NexusKey = "Nexus";

  // Throws BattleDataError naming `source` and the entry at fault: a missing key, a repeated key,
  // hit times that are negative, not finite or out of order, a projectile without a positive speed.
  static UnitTimingTable Parse(std::string_view json, std::string_view source);

  // The entry of a card key; null when the table has none.
  const UnitTiming* Find(std::string_view key) const;
  const std::vector<UnitTiming>& Units() const { return _units; }

 private:
  std::vector<UnitTiming> _units;  // sorted by key
};
