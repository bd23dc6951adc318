#pragma once

#include "battle/simulation/UnitTimingTable.h"
#include "battle/simulation/components/Lane.h"
#include "battle/simulation/components/PlayerComponent.h"
#include "battle/simulation/components/SpawnerComponent.h"
#include "battle/simulation/components/TeamComponent.h"
#include "foundation/balance/CardData.h"
#include "platform/ecs/Entity.h"

class BattleContext;
class BattleWorld;

namespace ecs {
class World;
}  // namespace ecs

// Creates units: a hero (every unit that is not a nexus: card heroes, wave minions, summons and
// transformed units) from a due spawner, and the two nexus at set-up. Each unit is a scene object
// and an entity at once; this places the object and fills every component.
class UnitBootstrap {
 public:
  // One unit of the spawner on `lane`. Throws "invalid card type. {type}" for a card the balance
  // data lacks, and when the unit timing table has no entry for the card's key.
  static ecs::Entity CreateHero(BattleWorld& battleWorld, int tick, const PlayerComponent& player,
                                const SpawnerComponent& spawner, const Lane& lane);
  // The five empty buffers every unit carries.
  static void CreateCommonBuffers(ecs::World& world, ecs::Entity entity);
  static void CreateSkills(BattleContext& context, int tick, ecs::Entity entity, const CardData& cardData);
  // The hit moments of the default attack and of the two skill animations, in ticks from the
  // animation's start; at least one tick, so that a hit is never overdue when first seen.
  static void CreateHitEvents(BattleContext& context, ecs::Entity entity, const UnitTiming& timing);
  // The nexus of `side` for the team of `teamComp`; raises unitSpawned.
  static void CreateNexus(BattleWorld& battleWorld, SideType side, const TeamComponent& teamComp);

  // The timing entry of a card key; throws naming the key when the table has none.
  static const UnitTiming& RequireTiming(const BattleWorld& battleWorld, std::string_view key);
};
