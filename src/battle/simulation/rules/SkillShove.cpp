/*
 * Turns the attacker's facing into a shift of one unit's x, clamps the result to the lane and
 * writes that unit's record back.
 */
#include "battle/simulation/rules/SkillShove.h"

#include "battle/simulation/rules/RuleMath.h"
#include "battle/simulation/rules/UnitMovement.h"
#include "platform/ecs/World.h"

namespace {

int Pushed(int x, int shoveDist, bool forward) {
  return forward ? rule_math::Add(x, shoveDist) : rule_math::Sub(x, shoveDist);
}

}  // namespace

bool SkillShove::DoShove(ParameterComponent attackerParameter, ParameterComponent targetParameter,
                         SkillActionTargetType target, int shoveDist) {
  ecs::World& world = World();
  const bool facingForward = attackerParameter.Direction(world) > 0.0f;
  ParameterComponent& moved = target == SkillActionTargetType::Self ? attackerParameter : targetParameter;
  if (target == SkillActionTargetType::Self) {
    // The facing is negated for a recoil: with shoveDist 50, a forward-facing caster at 200 goes
    // to 150, while a target at 200 would go to 250, before clamping.
    moved.position.x = Pushed(moved.position.x, shoveDist, !facingForward);
  } else {
    if (moved.unitType == UnitType::Nexus) return false;
    moved.position.x = Pushed(moved.position.x, shoveDist, facingForward);
  }
  UnitMovement(System()).ClampInLane(moved);
  world.Set(moved.owner, moved);
  return true;
}
