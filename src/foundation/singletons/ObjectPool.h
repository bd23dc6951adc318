#pragma once

#include <algorithm>
#include <vector>

#include "foundation/singletons/Singleton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Transform.h"

// A pool of components of type T, reused last in, first out instead of destroyed. Each closed pool
// type is a scene singleton; derived pools make new objects in Create.
template <class T>
class ObjectPool : public Singleton<ObjectPool<T>> {
 public:
  // How many objects are made ready when the pool is enabled.
  int preloadCount = 0;

  // An active object from the pool, or a new one; null when Create makes none.
  T* Spawn() {
    while (!_stack.empty()) {
      eng::Handle<T> top = _stack.back();
      _stack.pop_back();
      // A pooled object someone destroyed is gone; the next one serves.
      if (T* instance = top.Get()) {
        instance->GetGameObject().SetActive(true);
        return instance;
      }
    }
    return Create();
  }

  // Deactivates the object and keeps it under the pool, where it stays in place in the world.
  // Returning an object that is already pooled does nothing.
  void Despawn(T* instance) {
    if (instance == nullptr || IsPooled(instance)) return;
    instance->GetGameObject().SetActive(false);
    instance->GetTransform().SetParent(&this->GetTransform(), true);
    _stack.push_back(instance);
  }

  // Objects waiting in the pool.
  std::size_t PooledCount() const {
    return static_cast<std::size_t>(std::count_if(_stack.begin(), _stack.end(), [](const auto& h) { return bool(h); }));
  }

 protected:
  // A new object, as the pool hands it out; null when none can be made.
  virtual T* Create() = 0;

  // Makes sure preloadCount objects wait in the pool, reusing pooled ones first.
  void OnEnable() override {
    std::vector<T*> spawned;
    for (int i = 0; i < preloadCount; ++i) {
      if (T* instance = Spawn()) spawned.push_back(instance);
    }
    for (T* instance : spawned) Despawn(instance);
  }

 private:
  bool IsPooled(const T* instance) const {
    return std::any_of(_stack.begin(), _stack.end(), [instance](const auto& h) { return h.Get() == instance; });
  }

  std::vector<eng::Handle<T>> _stack;
};
