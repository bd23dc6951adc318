/*
 * Plain data for one hit, which Fields also hands to generic visitors.
 */
#pragma once

#include "battle/simulation/Int3.h"
#include "platform/ecs/Entity.h"

// One scheduled hit of a skill.
struct SkillHitComponent {
  ecs::Entity attacker;
  // A point, not an entity: the record does not tell which unit was aimed at.
  Int3 primaryTargetPos;
  int skill = 0;  // skill id
  int tick = 0;
  int hitNo = 0;

  template <class F>
  static constexpr void Fields(F&& field) {
    using T = SkillHitComponent;
    field("attacker", &T::attacker);
    field("primaryTargetPos", &T::primaryTargetPos);
    field("skill", &T::skill);
    field("tick", &T::tick);
    field("hitNo", &T::hitNo);
  }
};
