#pragma once

#include <mutex>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

// Base of a scene component of which the client expects one (T is the deriving type). The
// component registers itself when it wakes; while none is registered, or the registered one is
// destroyed, Instance looks one up in the scene. It never makes one.
template <class T>
class Singleton : public eng::Component {
 public:
  // The registered instance, or the first active one in the scene; null when there is none.
  static T* Instance() {
    std::lock_guard<std::recursive_mutex> lock(_lock);
    if (!_instance) _instance = eng::Object::FindObjectOfType<T>();
    return _instance.Get();
  }

  // For callers that need the instance: fails with a clear error when there is none.
  static T& Require() {
    if (T* instance = Instance()) return *instance;
    throw std::logic_error(std::string("no ") + typeid(T).name() + " in the scene");
  }

 protected:
  // Runs once, right after the component registered itself.
  virtual void OnAwake() {}

 private:
  void Awake() final {
    {
      std::lock_guard<std::recursive_mutex> lock(_lock);
      // A later instance replaces an earlier one as the registered one.
      _instance = dynamic_cast<T*>(this);
    }
    OnAwake();
  }

  static inline eng::Handle<T> _instance;
  static inline std::recursive_mutex _lock;
};
