#pragma once

#include "battle/simulation/components/PlayerComponent.h"
#include "foundation/BattleTypes.h"
#include "platform/ecs/Entity.h"

class BattleContext;

namespace ecs {
class World;
}  // namespace ecs

// Lookups over the whole battle world. "First" is first in the world's order: creation order.
class ECSExtensions {
 public:
  // The first nexus standing on that side, or of that team; the null entity when there is none.
  static ecs::Entity FindNexus(ecs::World& world, SideType side);
  static ecs::Entity FindNexus(ecs::World& world, TeamType team);
  // The record of the first player entity with that number; PlayerComponent::Null when none.
  static PlayerComponent FindPlayer(ecs::World& world, int playerNo);
  // The hero cards the player has on the field or on order: the distinct ids of its living
  // heroes, its spawners and its hero commands still queued in the battle. The units, spawners and
  // command of one card share an id, so a card counts once.
  static int GetHeroCount(BattleContext& context, int playerNo);
};
