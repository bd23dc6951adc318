#include "battle/simulation/stages/SpawnerStage.h"

void SpawnerStage::Update(ecs::Entity, int) {}
