#include "battle/simulation/stages/ProjectileStage.h"

// The rules of this stage are still to come; until then it leaves the battle as it is.
void ProjectileStage::Update(int) {}
