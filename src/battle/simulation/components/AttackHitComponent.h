/*
 * Describes one hit from an attacker on a target, due at a given tick, with its rush values zero
 * unless set.
 */
#pragma once

#include "platform/ecs/Entity.h"

// One scheduled hit of a default attack.
struct AttackHitComponent {
  ecs::Entity attacker;
  ecs::Entity target;
  int tick = 0;
  // The third hit of an attack has number 2.
  int hitNo = 0;  // 0-based
  bool isRush = false;
  int rushShoveDist = 0;  // simulation units
  float rushNexusDamageRate = 0.0f;
  float rushNormalDamageRate = 0.0f;

  // A new member must be listed here as well to be visited.
  template <class F>
  static constexpr void Fields(F&& field) {
    using T = AttackHitComponent;
    field("attacker", &T::attacker);
    field("target", &T::target);
    field("tick", &T::tick);
    field("hitNo", &T::hitNo);
    field("isRush", &T::isRush);
    field("rushShoveDist", &T::rushShoveDist);
    field("rushNexusDamageRate", &T::rushNexusDamageRate);
    field("rushNormalDamageRate", &T::rushNormalDamageRate);
  }
};
