#pragma once

#include "platform/ecs/Entity.h"

// A unit a projectile has already hit.
struct HitTargetData {
  ecs::Entity entity;

  template <class F>
  static constexpr void Fields(F&& field) {
    field("entity", &HitTargetData::entity);
  }
};
