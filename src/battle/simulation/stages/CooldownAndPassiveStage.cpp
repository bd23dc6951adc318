#include "battle/simulation/stages/CooldownAndPassiveStage.h"

// The rules of this stage are still to come; until then it leaves the battle as it is.
void CooldownAndPassiveStage::Update(int) {}
