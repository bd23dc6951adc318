#include "battle/simulation/stages/CooldownAndPassiveStage.h"

#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/stages/SkillCasting.h"
#include "platform/ecs/World.h"

void CooldownAndPassiveStage::Update(int tick) {
  ecs::World& world = World();
  SkillCasting& skills = System().Skills();
  for (ecs::Entity entity : System().UnitGroup().Entities()) {
    skills.UseSkill(tick, world.Get<ParameterComponent>(entity), SkillUsage::OnUpdate);
  }
}
