#pragma once

#include "platform/ecs/Entity.h"

// A unit the current dash has already damaged.
struct SkillMoveDamageTargetData {
  ecs::Entity entity;

  template <class F>
  static constexpr void Fields(F&& field) {
    field("entity", &SkillMoveDamageTargetData::entity);
  }
};
