#include "battle/simulation/stages/HealStage.h"

// The rules of this stage are still to come; until then it leaves the battle as it is.
void HealStage::Update(int) {}
