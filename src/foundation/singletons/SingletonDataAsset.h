#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "platform/engine/DataAssets.h"

// Base of a shared data asset of which the client expects one (T is the deriving type), loaded
// from the built-in data assets on first use. No asset: none, and the next use looks again.
// Several: none, until the assets change (one is unloaded or registered). An unloaded asset is
// loaded again on the next use. Main thread only.
template <class T>
class SingletonDataAsset {
 public:
  static T* Instance() {
    const std::uint64_t generation = eng::DataAssets::Generation<T>();
    if (_instantiated && generation == _generation) return _instance.get();
    _instance.reset();
    _instantiated = false;
    if (generation == 0) return nullptr;  // no engine runs
    auto assets = eng::DataAssets::LoadAll<T>();
    if (assets.empty()) return nullptr;
    if (assets.size() == 1) _instance = std::move(assets.front());
    _instantiated = true;
    _generation = generation;
    return _instance.get();
  }

  // For callers that need the asset: fails with a clear error when there is none or several.
  static T& Require() {
    if (T* instance = Instance()) return *instance;
    const std::size_t count = eng::DataAssets::Generation<T>() == 0 ? 0 : eng::DataAssets::Count<T>();
    throw std::logic_error(std::string(count > 1 ? "several " : "no ") + typeid(T).name() + " data assets");
  }

 protected:
  SingletonDataAsset() = default;

 private:
  static inline std::shared_ptr<T> _instance;
  static inline bool _instantiated = false;
  static inline std::uint64_t _generation = 0;
};
