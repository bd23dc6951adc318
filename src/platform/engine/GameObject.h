#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace eng {

class Scene;
class Transform;

// A scene object: a name, a tag, an active switch, one Transform (its place in the hierarchy)
// and components. Made with Create or Object::Instantiate, owned by the engine, destroyed with
// Object::Destroy. Main thread only.
class GameObject final : public Object {
 public:
  class Key {
    friend class detail::World;
    Key() = default;
  };
  GameObject(Key, std::string name);
  ~GameObject() override;

  // A new active object, a root of the active scene or a child of parent (at its local origin).
  static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& Tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }

  // The object's own switch.
  bool ActiveSelf() const { return _activeSelf; }
  // Its own switch and all its ancestors' are on.
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  // Runs Awake (first time), OnEnable or OnDisable on the components below when the
  // hierarchy's state changes.
  void SetActive(bool active);

  Transform& GetTransform() const { return *_transform; }
  // The scene the object's root belongs to.
  Scene& GetScene() const;

  // Adds a component built from args. On an object active in the hierarchy its Awake and
  // OnEnable run before this returns.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from eng::Component");
    static_assert(!std::is_base_of_v<Transform, T>, "an object has exactly one Transform");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    Attach(std::move(component));
    return added;
  }

  // The first component of type T or derived from it, in the order they were added.
  template <class T>
  T* GetComponent() const {
    for (const auto& component : _components) {
      if (T* match = dynamic_cast<T*>(component.get())) return match;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : _components) {
      if (T* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    }
    return found;
  }

  // This object first, then its descendants depth first; inactive ones only with includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitDescendants(includeInactive, [&found](const GameObject& object) {
      found = object.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }

  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    VisitDescendants(includeInactive, [&found](const GameObject& object) {
      for (T* match : object.GetComponents<T>()) found.push_back(match);
      return true;
    });
    return found;
  }

  // This object first, then its ancestors up to the root.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* object = this; object; object = object->ParentObject()) {
      if (T* match = object->GetComponent<T>()) return match;
    }
    return nullptr;
  }

  std::size_t ComponentCount() const { return _components.size(); }

 private:
  friend class detail::World;
  friend class Transform;

  void Attach(std::unique_ptr<Component> component);
  const GameObject* ParentObject() const;
  // Pre-order walk from this object; stops when visit returns false.
  void VisitDescendants(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;

  std::string _name;
  std::string _tag = "Untagged";
  Transform* _transform = nullptr;
  std::vector<std::unique_ptr<Component>> _components;  // the transform first
  Scene* _scene = nullptr;                              // set on roots
  std::size_t _slot = 0;                                // index in the engine's object list
  bool _activeSelf = true;
  bool _activeInHierarchy = false;
  bool _held = false;  // a root still being built: inactive until the build completes
};

template <class T>
T* Component::GetComponent() const {
  return _gameObject->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return _gameObject->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return _gameObject->GetComponentInParent<T>();
}

}  // namespace eng

#include "platform/engine/Transform.h"
