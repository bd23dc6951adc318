#pragma once

#include "foundation/balance/BalanceEnums.h"
#include "platform/ecs/Entity.h"

// An effect for every living enemy of the source unit, carried out at its tick.
struct GlobalStatusEffectComponent {
  ecs::Entity entity;  // the source unit
  StatusEffectType type = StatusEffectType::None;
  float time = 0.0f;  // s
  int tick = 0;

  template <class F>
  static constexpr void Fields(F&& field) {
    using T = GlobalStatusEffectComponent;
    field("entity", &T::entity);
    field("type", &T::type);
    field("time", &T::time);
    field("tick", &T::tick);
  }
};
