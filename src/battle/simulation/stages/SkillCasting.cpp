#include "battle/simulation/stages/SkillCasting.h"

// The casting rules are still to come; until then no unit uses a skill.
bool SkillCasting::UseSkill(int, const ParameterComponent&, SkillUsage) { return false; }
