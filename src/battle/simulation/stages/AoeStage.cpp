#include "battle/simulation/stages/AoeStage.h"

// The rules of this stage are still to come; until then it leaves the battle as it is.
void AoeStage::Update(int) {}
