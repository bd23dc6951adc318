#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/engine/AsyncOperation.h"

namespace eng {

namespace detail {

class ResourceRequestBase : public AsyncOperation {
 protected:
  ResourceRequestBase(std::type_index type, std::string name) : _type(type), _name(std::move(name)) {}
  std::shared_ptr<void> _asset;

 private:
  friend class AssetStore;
  std::type_index _type;
  std::string _name;
};

}  // namespace detail

template <class T>
class ResourceRequest final : public detail::ResourceRequestBase {
 public:
  explicit ResourceRequest(std::string name) : ResourceRequestBase(typeid(T), std::move(name)) {}
  // The asset once done; empty for an unknown name.
  std::shared_ptr<T> Asset() const { return std::static_pointer_cast<T>(_asset); }
};

// The built-in resources: assets of any type by name. Upper layers register sprites, fonts,
// clips, rigs and templates; names are only looked up, never turned into file paths. An asset is
// made on first load and then shared by every later load of its name.
class Resources {
 public:
  template <class T>
  using Factory = std::function<std::shared_ptr<T>()>;
  // Makes the asset for a full name under its prefix, or returns empty when it has none.
  template <class T>
  using Provider = std::function<std::shared_ptr<T>(std::string_view name)>;

  template <class T>
  static void Register(std::string name, std::shared_ptr<T> asset) {
    RegisterErased(typeid(T), std::move(name), std::move(asset), nullptr);
  }
  template <class T>
  static void Register(std::string name, Factory<T> factory) {
    RegisterErased(typeid(T), std::move(name), nullptr,
                   [factory = std::move(factory)]() -> std::shared_ptr<void> { return factory(); });
  }
  // A provider for every name under prefix that was not registered itself ("Sprite/Card/").
  // The longest matching prefix wins.
  template <class T>
  static void RegisterPrefix(std::string prefix, Provider<T> provider) {
    RegisterPrefixErased(typeid(T), std::move(prefix),
                         [provider = std::move(provider)](std::string_view name) -> std::shared_ptr<void> {
                           return provider(name);
                         });
  }

  // The asset of type T under name; empty when there is none. A factory or provider that fails
  // is reported and reads as none.
  template <class T>
  static std::shared_ptr<T> Load(std::string_view name) {
    return std::static_pointer_cast<T>(LoadErased(typeid(T), name));
  }

  // The same, completed at the end of the frame (never inside the call).
  template <class T>
  static std::shared_ptr<ResourceRequest<T>> LoadAsync(std::string name) {
    auto request = std::make_shared<ResourceRequest<T>>(std::move(name));
    Enqueue(request);
    return request;
  }

 private:
  using ErasedFactory = std::function<std::shared_ptr<void>()>;
  using ErasedProvider = std::function<std::shared_ptr<void>(std::string_view)>;

  static void RegisterErased(std::type_index type, std::string name, std::shared_ptr<void> asset,
                             ErasedFactory factory);
  static void RegisterPrefixErased(std::type_index type, std::string prefix, ErasedProvider provider);
  static std::shared_ptr<void> LoadErased(std::type_index type, std::string_view name);
  static void Enqueue(std::shared_ptr<detail::ResourceRequestBase> request);
};

}  // namespace eng
