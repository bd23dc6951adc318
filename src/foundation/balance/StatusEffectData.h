#pragma once

#include "foundation/balance/BalanceEnums.h"

// A status effect as the document defines it and as the battle carries it on a unit. The document
// leaves id, elapsed and tick at 0; the battle fills them when it applies the effect.
struct StatusEffectData {
  struct ReshapeAbilityData {
    float incScale = 0.0f;
    int incHp = 0;
    int incAttack = 0;
    float recoveryRate = 0.0f;
    int transformType = 0;  // card type the unit becomes at full stack

    bool operator==(const ReshapeAbilityData&) const = default;
  };

  int id = 0;
  StatusEffectType type = StatusEffectType::None;
  float value = 0.0f;
  float value2 = 0.0f;
  float value3 = 0.0f;
  int elapsed = 0;
  int tick = 0;           // lifetime in ticks; 0 or below: no expiry
  int chance = 0;         // percent; 0 or less: always
  int maxStackCount = 0;  // 0: no limit
  float keepTime = 0.0f;  // s
  ReshapeAbilityData reshapeAbility{};

  bool operator==(const StatusEffectData&) const = default;
};
