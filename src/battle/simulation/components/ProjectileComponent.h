/*
 * Keeps the flight state of a projectile as plain data: who fired it, at whom, its path, its
 * progress in ticks and what it carries. Generic code reaches the members through Fields, by name
 * and member pointer.
 */
#pragma once

#include "battle/simulation/Int3.h"
#include "foundation/balance/AoeData.h"
#include "foundation/balance/BalanceEnums.h"
#include "foundation/balance/ProjectileData.h"
#include "platform/ecs/Entity.h"

// The simulation side of a projectile in flight.
struct ProjectileComponent {
  ecs::Entity entity;  // the projectile itself
  ProjectileType type = ProjectileType::Damage;
  TargetingFilter targetingFilter = TargetingFilter::None;
  int skill = 0;
  int index = 0;
  ecs::Entity attacker;
  ecs::Entity target;
  int range = 0;
  int maxHitCount = 0;
  Int3 position;
  Int3 startPos;
  Int3 endPos;
  int elapsed = 0;   // ticks
  int duration = 0;  // ticks
  bool isDefaultAttack = false;
  bool penetration = false;
  // The three payloads are stored side by side, whatever `type` says, so a filled payload alone
  // does not tell the kind of projectile.
  ProjectileData::Damage damageData;
  ProjectileData::Heal healData;
  AoeData aoeData;

  // Visits the members in declaration order. A new member has to be added here as well, or the
  // visitors pass over it.
  template <class F>
  static constexpr void Fields(F&& field) {
    using T = ProjectileComponent;
    field("entity", &T::entity);
    field("type", &T::type);
    field("targetingFilter", &T::targetingFilter);
    field("skill", &T::skill);
    field("index", &T::index);
    field("attacker", &T::attacker);
    field("target", &T::target);
    field("range", &T::range);
    field("maxHitCount", &T::maxHitCount);
    field("position", &T::position);
    field("startPos", &T::startPos);
    field("endPos", &T::endPos);
    field("elapsed", &T::elapsed);
    field("duration", &T::duration);
    field("isDefaultAttack", &T::isDefaultAttack);
    field("penetration", &T::penetration);
    field("damageData", &T::damageData);
    field("healData", &T::healData);
    field("aoeData", &T::aoeData);
  }
};
