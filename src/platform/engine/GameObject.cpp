/*
 * Connects an object to the engine's world, which carries out creation, activation and attachment,
 * and walks the hierarchy for the header's component searches. Those searches go down through
 * VisitDescendants and up through ParentObject.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Transform.h"
#include "platform/engine/detail/EngineState.h"

namespace eng {

GameObject::GameObject(Key, std::string name) : _name(std::move(name)) {}

GameObject::~GameObject() {
  // Components go before the object they point at, the transform last.
  while (_components.size() > 1) _components.pop_back();
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
  return detail::State().world.CreateObject(std::move(name), parent);
}

void GameObject::SetActive(bool active) { detail::State().world.SetActive(*this, active); }

// Only roots carry a scene pointer, so a child has to climb to its root first.
Scene& GameObject::GetScene() const { return *_transform->Root().GetGameObject()._scene; }

void GameObject::Attach(std::unique_ptr<Component> component) {
  detail::State().world.Attach(*this, std::move(component));
}

const GameObject* GameObject::ParentObject() const {
  const Transform* parent = _transform->Parent();
  // Null at a root, which ends the loop in GetComponentInParent.
  return parent ? &parent->GetGameObject() : nullptr;
}

void GameObject::VisitDescendants(bool includeInactive,
                                  const std::function<bool(const GameObject&)>& visit) const {
  std::function<bool(const GameObject&)> walk = [&](const GameObject& object) {
    // True here skips the inactive object with its whole subtree, yet lets its siblings be
    // visited; false would end the entire walk.
    if (!includeInactive && !object._activeInHierarchy) return true;
    if (!visit(object)) return false;
    for (std::size_t i = 0; i < object._transform->ChildCount(); ++i) {
      if (!walk(object._transform->GetChild(i).GetGameObject())) return false;
    }
    return true;
  };
  walk(*this);
}

}  // namespace eng
