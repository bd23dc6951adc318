/*
 * Creates floating texts from a template and takes finished ones back through the scene's pool.
 */
#include "battle/presentation/hpbars/BattleTextPool.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"

void BattleTextPool::Return(BattleText& text) {
  if (ObjectPool<BattleText>* pool = ObjectPool<BattleText>::Instance()) {
    pool->Despawn(&text);
  } else {
    text.GetGameObject().SetActive(false);
  }
}

BattleText* BattleTextPool::Create() {
  // Resolved once and then kept. A loadable template wins; the one built in code is registered
  // only when the first load finds nothing, and the second load then picks it up.
  if (!textTemplate) {
    const std::string name(BattleText::TemplateName);
    textTemplate = eng::Resources::Load<eng::Template>(name);
    if (!textTemplate) {
      BattleText::RegisterTemplate();
      textTemplate = eng::Resources::Load<eng::Template>(name);
    }
    if (!textTemplate) return nullptr;
  }
  eng::GameObject& copy = eng::Object::Instantiate(*textTemplate, &GetTransform());
  return copy.GetComponentInChildren<BattleText>(true);
}
