#pragma once

class SceneLink;

// What the simulation asks of the battle scene. The presentation implements it; without one (a
// headless battle) nothing is handed back to a pool.
class BattleScene {
 public:
  virtual ~BattleScene() = default;

  // Takes an object tagged "PooledFx" back into the template pool.
  virtual void ReturnToTemplatePool(SceneLink& object) = 0;
  // Takes an object tagged "PooledCharacter" back into the character pool; false when no pool
  // matches, and then nothing changes.
  virtual bool ReturnToCharacterPool(SceneLink& object) = 0;

 protected:
  BattleScene() = default;
  BattleScene(const BattleScene&) = default;
  BattleScene& operator=(const BattleScene&) = default;
};
