#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Lifetime.h"
#include "platform/engine/Subscription.h"

namespace eng {

class Component;
class GameObject;
class Template;
class Transform;

namespace detail {
class World;
// Calls visit for every component of the loaded scenes, in scene and hierarchy order, until it
// returns false. Objects inactive in the hierarchy are skipped unless includeInactive.
void VisitComponents(bool includeInactive, const std::function<bool(Component&)>& visit);
}  // namespace detail

// Base of everything that lives in a scene: scene objects and their components.
//
// Destruction is deferred: Destroy marks the object, and the engine destroys it at the end of the
// frame (after rendering). Until then it keeps working and its handles still read it; from then on
// handles and lifetime tokens read empty.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // A token that reads dead once this object is destroyed.
  LifetimeToken Lifetime() const { return _lifetime.Token(); }
  // True while the engine destroys the object (inside its OnDisable and OnDestroy) and after.
  bool IsDestroyed() const { return _destroyed; }

  // Schedules destruction at the end of the frame: a scene object with its children and
  // components, or one component. Null and already destroyed objects are ignored; a Transform
  // cannot be destroyed on its own (std::logic_error).
  static void Destroy(Object* object);
  static void Destroy(Object& object) { Destroy(&object); }

  // Keeps the scene object (its root, for a child) across scene loads.
  static void DontDestroyOnLoad(Object& object);

  // Builds a new scene object from a template, under parent when given (keeping the template's
  // local placement). When the new object is active in the hierarchy, Awake and OnEnable of all
  // its components run before this returns. A builder's exception propagates; nothing is left.
  static GameObject& Instantiate(const Template& original, Transform* parent = nullptr);

  // The first component of type T (or derived) on an object active in the hierarchy (or any
  // object, with includeInactive), searching the active scene, then the kept objects.
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    detail::VisitComponents(includeInactive, [&found](Component& component) {
      found = dynamic_cast<T*>(&component);
      return found == nullptr;
    });
    return found;
  }

  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> found;
    detail::VisitComponents(includeInactive, [&found](Component& component) {
      if (T* match = dynamic_cast<T*>(&component)) found.push_back(match);
      return true;
    });
    return found;
  }

 protected:
  Object() = default;

 private:
  friend class Subscription;
  friend class detail::World;

  void Own(Subscription subscription);
  // Marks the object destroyed, disposes what it owns and ends its tokens.
  void EndLife();

  LifetimeSource _lifetime;
  std::vector<Subscription> _owned;
  bool _destroyScheduled = false;
  bool _destroyed = false;
};

}  // namespace eng
