#pragma once

#include "foundation/balance/AoeData.h"
#include "foundation/balance/BalanceEnums.h"
#include "foundation/balance/SharedList.h"
#include "foundation/balance/StatusEffectData.h"

// A projectile that a skill fires; one of a skill's projectiles is drawn by chance.
struct ProjectileData {
  struct Damage {
    float min = 0.0f;  // damage-rate range
    float max = 0.0f;
    float nexus = 0.0f;  // rate against a nexus

    bool operator==(const Damage&) const = default;
  };
  struct Heal {
    float amount = 0.0f;

    bool operator==(const Heal&) const = default;
  };

  ProjectileType type = ProjectileType::Damage;
  int hitRange = 0;     // radius of the hit area
  int maxHitCount = 0;  // below 1: no limit
  bool penetration = false;
  int chance = 0;  // selection weight in percent
  SharedList<StatusEffectData> statusEffects{};
  Damage damageData{};
  Heal healData{};
  AoeData aoeData{};

  bool operator==(const ProjectileData&) const = default;
};
