#include "battle/simulation/stages/PlayerStage.h"

void PlayerStage::Update(int) {}
