#pragma once

#include "foundation/presentation/AssetRef.h"
#include "platform/engine/Lifetime.h"
#include "platform/math/Vector3.h"

namespace eng {
class GameObject;
}  // namespace eng

// What list items need of the effect pool: an instance of an effect template, and its return. The
// pool lives with the battle presentation, above the app, and installs itself here; until it
// does, and once it is gone, a plain stand-in instantiates the template and destroys what comes
// back.
class UIFxPool {
 public:
  virtual ~UIFxPool() = default;

  // An active instance of the template at that local scale; null when there is none to make.
  virtual eng::GameObject* Spawn(const TemplateRef& fx, eng::Vector3 scale) = 0;
  virtual void Return(eng::GameObject& instance) = 0;

  // The installed pool while its token lives, otherwise the stand-in.
  static UIFxPool& Current();
  // Not owned: `alive` tells when the pool is gone (a component's Lifetime()).
  static void Install(UIFxPool& pool, eng::LifetimeToken alive);
  static void Uninstall();
};
