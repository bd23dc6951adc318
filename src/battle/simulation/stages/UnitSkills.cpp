/*
 * Forwards each skill step to a rule object built for that single call, so this class adds no
 * state of its own.
 */
#include "battle/simulation/stages/UnitSkills.h"

#include "battle/simulation/rules/SkillMovement.h"
#include "battle/simulation/rules/SkillSelection.h"

bool UnitSkills::ProcessSkillMove(int tick, ecs::Entity entity) {
  return SkillMovement(System()).ProcessSkillMove(tick, entity);
}

bool UnitSkills::UseActiveSkill(int tick, ecs::Entity entity) {
  return SkillSelection(System()).UseActiveSkill(tick, entity);
}
