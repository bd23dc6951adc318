#include "battle/simulation/stages/UnitStage.h"

// The rules of this stage are still to come; until then it leaves the battle as it is.
void UnitStage::UpdateUnit(int, ecs::Entity) {}
