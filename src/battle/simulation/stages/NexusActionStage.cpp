#include "battle/simulation/stages/NexusActionStage.h"

// The rules of this stage are still to come; until then it leaves the battle as it is.
void NexusActionStage::Update(ecs::Entity, int) {}
