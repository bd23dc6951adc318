#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/widgets/UIFxPool.h"
#include "foundation/events/GameEvent.h"
#include "foundation/singletons/Singleton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Template.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

// Hands out instances of effect templates and takes them back. Idle instances wait, inactive, under
// the pool's object in one stack per template name; every handed-out instance sits alone in a fresh
// wrapper tagged "PooledFx", which the caller places and which the return destroys. Every view
// change destroys the idle instances. Once awake it is also the app's effect pool for list items.
class TemplatePool : public Singleton<TemplatePool>, public UIFxPool {
 public:
  static constexpr std::string_view PooledFxTag = "PooledFx";

  // A new wrapper around an instance of `templ`; none for an absent template. With `scale` the
  // instance takes that local scale, otherwise it keeps its own.
  eng::GameObject* Spawn(const eng::Template* templ, std::optional<eng::Vector3> scale = std::nullopt);
  // The same for the registered template of that name; none for an unknown one.
  eng::GameObject* Spawn(std::string_view templateName, std::optional<eng::Vector3> scale = std::nullopt);

  // Takes the instance in a wrapper back into its stack and destroys the wrapper; the wrapper's
  // battle entity, if any, ends at once. Nothing happens without a pool or a wrapper. A wrapper not
  // tagged "PooledFx" fails with std::invalid_argument and nothing changes.
  static void Return(eng::GameObject* wrapper);

  // The app's effect pool: a wrapper around an instance of the template at that scale, and its
  // return. An object that came from elsewhere (the stand-in, before this pool woke) is destroyed.
  eng::GameObject* Spawn(const TemplateRef& fx, eng::Vector3 scale) override;
  void Return(eng::GameObject& instance) override;

  // Destroys every idle instance; the names stay known.
  void Clear();

  bool HasKey(std::string_view name) const { return _pools.find(name) != _pools.end(); }
  std::size_t IdleCount(std::string_view name) const;
  // The local rotation the template gives its instances, which a spawned instance gives up to its
  // wrapper; identity for a template never spawned.
  eng::Quaternion TemplateRotation(std::string_view name) const;

 protected:
  void OnAwake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void TakeBack(eng::GameObject& wrapper);

  std::map<std::string, std::vector<eng::Handle<eng::GameObject>>, std::less<>> _pools;
  std::map<std::string, eng::Quaternion, std::less<>> _rotations;
  EventSubscription _viewChanged;
};
