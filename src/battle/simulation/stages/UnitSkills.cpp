#include "battle/simulation/stages/UnitSkills.h"

// Skill movement and active casts are still to come; until then no unit dashes or casts.
bool UnitSkills::ProcessSkillMove(int, ecs::Entity) { return false; }

bool UnitSkills::UseActiveSkill(int, ecs::Entity) { return false; }
