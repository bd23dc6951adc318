#pragma once

#include "foundation/balance/BalanceEnums.h"
#include "foundation/balance/SharedList.h"
#include "foundation/balance/StatusEffectData.h"
#include "foundation/balance/Tuple.h"

// One effect of a skill; its type selects which nested record is read.
struct SkillActionData {
  struct DamageData {
    float value = 0.0f;  // damage rate

    bool operator==(const DamageData&) const = default;
  };
  struct RandomDamageData {
    float minDamage = 0.0f;
    float maxDamage = 0.0f;
    float nexus = 0.0f;

    bool operator==(const RandomDamageData&) const = default;
  };
  struct HealData {
    int amount = 0;
    float percent = 0.0f;  // share of the maximum hit points

    bool operator==(const HealData&) const = default;
  };
  struct SummonData {
    int count = 0;
    SharedList<Tuple> types{};  // x: card type, y: weight
    float atkRatio = 0.0f;    // 0 leaves the value unchanged
    float hpRatio = 0.0f;
    float scaleRatio = 0.0f;
    bool useSkill = false;
    bool spawnAtCurrent = false;

    // Walks the weights in order; the type whose running sum first reaches rand, 0 past the total.
    int GetType(int rand) const;

    bool operator==(const SummonData&) const = default;
  };
  struct MoveData {
    int dist = 0;
    float time = 0.0f;         // s; the dash speed divides by it
    float hitInterval = 0.0f;  // s between damage pulses; 0 or less: none
    int damageRange = 0;
    float damage = 0.0f;
    int shoveDist = 0;
    int maxDamageTargetCount = 0;  // 0 or less: no limit
    float selfDestructMinDamage = 0.0f;
    float selfDestructMaxDamage = 0.0f;
    int selfDestructRange = 0;  // below 1: no self-destruction
    int selfDestructShoveDist = 0;
    int selfDestructMaxTarget = 0;
    StatusEffectData statusEffect{};  // given to the dasher at the end; type None: none

    bool operator==(const MoveData&) const = default;
  };
  struct InstantKillData {
    int shield = 0;  // shield that the caster gains

    bool operator==(const InstantKillData&) const = default;
  };
  struct SelfDestructData {
    int range = 0;
    float minDamage = 0.0f;
    float maxDamage = 0.0f;
    int shoveDist = 0;
    int maxTarget = 0;

    bool operator==(const SelfDestructData&) const = default;
  };

  SkillAction type = SkillAction::None;
  SkillActionTargetType target = SkillActionTargetType::Target;
  SkillCondition condition = SkillCondition::None;
  int conditionValue = 0;
  float value = 0.0f;
  int chance = 0;  // percent; 0 or less: always
  SharedList<StatusEffectData> statusEffects{};
  DamageData damage{};
  RandomDamageData randomDamage{};
  HealData heal{};
  SummonData summon{};
  MoveData move{};
  InstantKillData instantKill{};
  SelfDestructData selfDestruct{};

  bool operator==(const SkillActionData&) const = default;
};
