#include "battle/simulation/stages/GlobalStatusEffectStage.h"

// The rules of this stage are still to come; until then it leaves the battle as it is.
void GlobalStatusEffectStage::Update(int) {}
