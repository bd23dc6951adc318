#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace eng {

// The built-in data assets: shared, engine-wide objects (tables, settings, event buses) made by
// registered providers. Each provider's asset is made on first use and then kept until unloaded.
// Any number of assets of one type may exist; the singleton rules above this decide what none
// or several mean.
class DataAssets {
 public:
  template <class T>
  using Provider = std::function<std::shared_ptr<T>()>;

  template <class T>
  static void Register(Provider<T> provider) {
    RegisterErased(typeid(T), [provider = std::move(provider)]() -> std::shared_ptr<void> { return provider(); });
  }

  // Every asset of type T, in the order their providers were registered; made on first use. A
  // provider that fails or returns empty is reported and counts as no asset.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll() {
    std::vector<std::shared_ptr<T>> assets;
    for (auto& asset : LoadAllErased(typeid(T))) assets.push_back(std::static_pointer_cast<T>(asset));
    return assets;
  }
  template <class T>
  static std::size_t Count() {
    return LoadAllErased(typeid(T)).size();
  }

  // Drops the loaded assets of type T; the next LoadAll makes them again.
  template <class T>
  static void Unload() {
    UnloadErased(typeid(T));
  }

  // A number that changes whenever what LoadAll<T> returns may change: on registration, unload,
  // and when the engine is replaced. Unique over the process; 0 while no engine runs.
  template <class T>
  static std::uint64_t Generation() {
    return GenerationErased(typeid(T));
  }

 private:
  using ErasedProvider = std::function<std::shared_ptr<void>()>;

  static void RegisterErased(std::type_index type, ErasedProvider provider);
  static std::vector<std::shared_ptr<void>> LoadAllErased(std::type_index type);
  static void UnloadErased(std::type_index type);
  static std::uint64_t GenerationErased(std::type_index type);
};

}  // namespace eng
