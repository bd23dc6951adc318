#pragma once

#include "foundation/BattleTypes.h"
#include "platform/ecs/Entity.h"

// A follow-up of a status effect, carried out at its tick.
struct PostStatusEffectComponent {
  enum class Type : int { None = 0, TeamChange = 1 };

  int tick = 0;
  ecs::Entity entity;
  Type type = Type::None;
  TeamType team = TeamType::Red;

  template <class F>
  static constexpr void Fields(F&& field) {
    using T = PostStatusEffectComponent;
    field("tick", &T::tick);
    field("entity", &T::entity);
    field("type", &T::type);
    field("team", &T::team);
  }
};
