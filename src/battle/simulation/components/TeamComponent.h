#pragma once

#include "foundation/BattleTypes.h"
#include "platform/ecs/Entity.h"

// One per team entity; the team's lanes are its Lane buffer.
struct TeamComponent {
  ecs::Entity entity;  // the entity that carries it
  TeamType team = TeamType::Red;
  int unitCreatedCount = 0;  // units spawned for the team so far; picks the next lane

  template <class F>
  static constexpr void Fields(F&& field) {
    field("entity", &TeamComponent::entity);
    field("team", &TeamComponent::team);
    field("unitCreatedCount", &TeamComponent::unitCreatedCount);
  }
};
