/*
 * Offers each unit of the unit group, in group order, to one SkillSelection made for the tick;
 * which OnUpdate skill fires, if any, is decided there.
 */
#include "battle/simulation/stages/CooldownAndPassiveStage.h"

#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/rules/SkillSelection.h"
#include "platform/ecs/World.h"

void CooldownAndPassiveStage::Update(int tick) {
  const ecs::World& world = World();
  SkillSelection skills(System());
  for (ecs::Entity entity : System().UnitGroup().Entities()) {
    skills.UseSkill(tick, world.Get<ParameterComponent>(entity), SkillUsage::OnUpdate);
  }
}
