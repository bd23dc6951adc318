/*
 * Creates card views from a template and takes used ones back through the scene's pool.
 */
#include "battle/presentation/hand/UICardPool.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Template.h"

void UICardPool::Return(UICard& card) {
  if (ObjectPool<UICard>* pool = ObjectPool<UICard>::Instance()) {
    pool->Despawn(&card);
  } else {
    card.GetGameObject().SetActive(false);
  }
}

UICard* UICardPool::Create() {
  // Without a template no view can be made, and the caller gets null.
  if (!cardTemplate) return nullptr;
  eng::GameObject& copy = eng::Object::Instantiate(*cardTemplate, &GetTransform());
  return copy.GetComponentInChildren<UICard>(true);
}
