#pragma once

#include "foundation/balance/BalanceEnums.h"
#include "foundation/balance/StatusEffectData.h"
#include "platform/ecs/Entity.h"

// Payload records of the battle's events, copied by value. Entities are handles into the battle
// world that raised the event.

enum class DamageType : int { Melee = 0, Ranged = 1, Spell = 2 };

struct EntityEventData {
  ecs::Entity entity;
};

struct DamagedEventData {
  DamageType type = DamageType::Melee;
  ecs::Entity attacker;
  ecs::Entity target;
  int amt = 0;    // damage dealt
  int hp = 0;     // the target's hit points after the hit
  int skill = 0;  // skill index of the hit
  bool isEvade = false;
  bool isBlock = false;
};

struct HealEventData {
  ecs::Entity healer;
  ecs::Entity target;
  int amt = 0;
  int hp = 0;  // the target's hit points after healing
};

struct SkillUseEventData {
  ecs::Entity entity;  // the caster
  int skill = 0;
  int animation = -1;  // animation index; -1 for none
};

struct TargetingEventData {
  ecs::Entity entity;
  ecs::Entity target;  // its new attack target
};

struct StatusEffectEventData {
  ecs::Entity entity;
  StatusEffectData data;
};

struct HitEventData {
  ecs::Entity attacker;
  ecs::Entity target;
  int skill = 0;
};

struct AoeEventData {
  AoeType type = AoeType::None;
};
