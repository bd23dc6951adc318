#include "battle/simulation/stages/SpellStage.h"

// The rules of this stage are still to come; until then it leaves the battle as it is.
void SpellStage::Update(int) {}
