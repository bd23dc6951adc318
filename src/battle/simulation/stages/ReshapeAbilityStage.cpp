#include "battle/simulation/stages/ReshapeAbilityStage.h"

#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/ReshapeAbilityComponent.h"
#include "battle/simulation/rules/RuleMath.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/World.h"

// Applied whenever first seen. Hit points rise only through the heal scheduled with the item; the
// presentation follows the scale from the unit's record.
void ReshapeAbilityStage::Update() {
  ecs::World& world = World();
  for (ecs::Entity entity : System().ReshapeAbilityGroup().Entities()) {
    const ReshapeAbilityComponent item = world.Get<ReshapeAbilityComponent>(entity);
    Commands().DestroyEntity(entity);
    if (!world.Has<ParameterComponent>(item.target)) continue;
    ParameterComponent target = world.Get<ParameterComponent>(item.target);
    if (target.hp <= 0) continue;
    target.maxHp = rule_math::Add(target.maxHp, item.hp);
    target.attack = rule_math::Add(target.attack, item.attack);
    target.scale += item.scale;
    world.Set(item.target, target);
  }
}
