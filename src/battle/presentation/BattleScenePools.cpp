/*
 * Looks up the wrapper behind a simulation object, offers it to the matching pool, and destroys
 * the object when it cannot go back.
 */
#include "battle/presentation/BattleScenePools.h"

#include "battle/presentation/CharacterPool.h"
#include "battle/presentation/SceneObjectLink.h"
#include "battle/presentation/TemplatePool.h"

void BattleScenePools::ReturnToTemplatePool(SceneLink& object) {
  eng::GameObject* wrapper = SceneObjectLink::ObjectOf(&object);
  // An untagged wrapper falls through to Destroy even while the pool exists.
  if (wrapper && TemplatePool::Instance() && wrapper->CompareTag(TemplatePool::PooledFxTag)) {
    TemplatePool::Return(wrapper);
    return;
  }
  object.Destroy();
}

bool BattleScenePools::ReturnToCharacterPool(SceneLink& object) {
  eng::GameObject* wrapper = SceneObjectLink::ObjectOf(&object);
  CharacterPool* pool = CharacterPool::Instance();
  if (wrapper && pool && pool->Return(*wrapper)) return true;
  object.Destroy();
  return false;
}
