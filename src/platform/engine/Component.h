#pragma once

#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace eng {

class GameObject;
class Transform;

// Base of every scene component. The engine calls the lifecycle hooks on the main thread:
//
// - Awake: once, when the component's object is first active in the hierarchy (at once when the
//   component is added to an active object, inside AddComponent or Instantiate).
// - OnEnable / OnDisable: each time the component becomes active and enabled, and stops being so.
// - Start: once, in the component step of the first frame that finds it active and enabled, just
//   before its first Update. A component made during Update starts in the next frame.
// - Update and LateUpdate: every frame while active and enabled, after Start.
// - OnDestroy: when destroyed at the end of a frame (only when it was awake).
// - OnApplicationPause: when the app goes to the background (true) or comes back (false), on
//   every component active and enabled at that moment.
//
// A hook's exception is caught and reported by the engine; the other components go on.
class Component : public Object {
 public:
  GameObject& GetGameObject() const { return *_gameObject; }
  Transform& GetTransform() const;
  // The object's name.
  const std::string& Name() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const { return _enableDelivered; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Runs routine on this component: at once up to its first wait, later frames after. Stops when
  // this component is disabled or destroyed. A component that is not active and enabled cannot
  // start one: the routine is dropped with a warning and the handle reads not running.
  Coroutine StartCoroutine(Routine routine);
  // Stops a routine this component started; others and ended ones are ignored.
  void StopCoroutine(const Coroutine& coroutine);
  void StopAllCoroutines();

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}

 private:
  friend class detail::World;
  friend class detail::RoutineScheduler;

  GameObject* _gameObject = nullptr;
  // Index in the engine's update list; -1 for a transform, which has no hooks.
  std::ptrdiff_t _slot = -1;
  int _routineCount = 0;
  bool _enabled = true;
  bool _awoken = false;
  bool _enableDelivered = false;
  bool _started = false;
};

}  // namespace eng

// The template members above need the full GameObject.
#include "platform/engine/GameObject.h"
