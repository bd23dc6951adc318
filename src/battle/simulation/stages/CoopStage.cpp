#include "battle/simulation/stages/CoopStage.h"

// The rules of this stage are still to come; until then it leaves the battle as it is.
void CoopStage::Update(ecs::Entity, int) {}
