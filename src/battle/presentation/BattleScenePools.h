#pragma once

#include "battle/simulation/BattleScene.h"

// Hands the simulation's pooled objects back to the template and character pools. An object no pool
// takes back is destroyed instead (the character pool's answer is then false), so that its entity
// still ends on the tick it would end without a screen.
class BattleScenePools final : public BattleScene {
 public:
  void ReturnToTemplatePool(SceneLink& object) override;
  bool ReturnToCharacterPool(SceneLink& object) override;
};
