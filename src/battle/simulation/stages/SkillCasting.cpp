/*
 * Hands each cast request to a SkillSelection built for that one call.
 */
#include "battle/simulation/stages/SkillCasting.h"

#include "battle/simulation/rules/SkillSelection.h"

bool SkillCasting::UseSkill(int tick, const ParameterComponent& parameter, SkillUsage usage) {
  return SkillSelection(System()).UseSkill(tick, parameter, usage);
}
