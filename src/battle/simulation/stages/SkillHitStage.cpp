#include "battle/simulation/stages/SkillHitStage.h"

// The rules of this stage are still to come; until then it leaves the battle as it is.
void SkillHitStage::Update(int) {}
