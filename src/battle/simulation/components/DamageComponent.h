#pragma once

#include "foundation/events/BattleEventData.h"
#include "platform/ecs/Entity.h"

// One damage item, applied by the damage stage.
struct DamageComponent {
  DamageType type = DamageType::Melee;
  ecs::Entity attacker;
  ecs::Entity target;
  int dmg = 0;
  int skill = 0;  // skill id; 0 for a default attack
  int tick = 0;

  template <class F>
  static constexpr void Fields(F&& field) {
    using T = DamageComponent;
    field("type", &T::type);
    field("attacker", &T::attacker);
    field("target", &T::target);
    field("dmg", &T::dmg);
    field("skill", &T::skill);
    field("tick", &T::tick);
  }
};
