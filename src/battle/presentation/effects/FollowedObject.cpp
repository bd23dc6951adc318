/*
 * Gives a scene object one link, stored in a component on that object, so repeated calls hand out
 * weak references to the same link.
 */
#include "battle/presentation/effects/FollowedObject.h"

#include "battle/presentation/SceneObjectLink.h"
#include "platform/engine/GameObject.h"

std::weak_ptr<SceneLink> FollowedObject::Of(eng::GameObject* object) {
  if (!object) return {};
  FollowedObject* followed = object->GetComponent<FollowedObject>();
  if (!followed) followed = &object->AddComponent<FollowedObject>();
  if (!followed->_link) followed->_link = std::make_shared<SceneObjectLink>(*object);
  return followed->_link;
}
