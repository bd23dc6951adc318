#include "battle/simulation/stages/PostStatusEffectStage.h"

#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/PostStatusEffectComponent.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/World.h"

// A team change is for good: the unit does not go back when its Temptation runs out. It keeps its
// target, which its next target update finds on its own side and replaces.
void PostStatusEffectStage::Update(int tick) {
  ecs::World& world = World();
  for (ecs::Entity entity : System().PostStatusEffectGroup().Entities()) {
    const PostStatusEffectComponent item = world.Get<PostStatusEffectComponent>(entity);
    if (item.tick != tick) continue;
    Commands().DestroyEntity(entity);
    if (item.type != PostStatusEffectComponent::Type::TeamChange) continue;
    if (!world.Has<ParameterComponent>(item.entity)) continue;
    ParameterComponent unit = world.Get<ParameterComponent>(item.entity);
    if (unit.team == item.team) continue;
    unit.team = item.team;
    unit.orgDirection = -unit.orgDirection;
    world.Set(item.entity, unit);
    Events().unitTeamChanged.Raise(EntityEventData{item.entity});
  }
}
