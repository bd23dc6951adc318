/*
 * Lists a scene's root objects in order, as a new vector the caller may keep or change.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/Transform.h"

namespace eng {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  roots.reserve(_roots.size());
  for (Transform* root : _roots) roots.push_back(&root->GetGameObject());
  return roots;
}

}  // namespace eng
