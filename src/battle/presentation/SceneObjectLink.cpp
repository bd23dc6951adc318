#include "battle/presentation/SceneObjectLink.h"

#include "battle/presentation/GameObjectEntity.h"
#include "platform/engine/Transform.h"

eng::Transform* SceneObjectLink::GetTransform() const {
  eng::GameObject* object = _object.Get();
  return object ? &object->GetTransform() : nullptr;
}

std::string_view SceneObjectLink::Tag() const {
  eng::GameObject* object = _object.Get();
  return object ? std::string_view(object->Tag()) : std::string_view();
}

void SceneObjectLink::Destroy() {
  eng::GameObject* object = _object.Get();
  if (!object) return;
  // The object itself goes at the end of the frame; its entity must not outlive this call.
  if (GameObjectEntity* link = object->GetComponent<GameObjectEntity>()) link->Unlink();
  eng::Object::Destroy(object);
}

eng::GameObject* SceneObjectLink::ObjectOf(const SceneLink* link) {
  const auto* own = dynamic_cast<const SceneObjectLink*>(link);
  return own ? own->Object() : nullptr;
}
