#pragma once

#include "platform/ecs/Entity.h"

// Growth of a unit by a reshape effect.
struct ReshapeAbilityComponent {
  ecs::Entity target;
  float scale = 0.0f;
  int hp = 0;
  int attack = 0;

  template <class F>
  static constexpr void Fields(F&& field) {
    using T = ReshapeAbilityComponent;
    field("target", &T::target);
    field("scale", &T::scale);
    field("hp", &T::hp);
    field("attack", &T::attack);
  }
};
