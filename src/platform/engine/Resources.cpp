/*
 * Passes the type-erased calls behind the Resources templates on to the asset store in the engine
 * state.
 */
#include "platform/engine/Resources.h"

#include "platform/engine/detail/EngineState.h"

namespace eng {

void Resources::RegisterErased(std::type_index type, std::string name, std::shared_ptr<void> asset,
                               ErasedFactory factory) {
  detail::State().assets.Register(type, std::move(name), std::move(asset), std::move(factory));
}

void Resources::RegisterPrefixErased(std::type_index type, std::string prefix, ErasedProvider provider) {
  detail::State().assets.RegisterPrefix(type, std::move(prefix), std::move(provider));
}

// The pointer returned must really hold the type asked for: Load turns it back into T with
// static_pointer_cast, which checks nothing at run time.
std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view name) {
  return detail::State().assets.Load(type, name);
}

void Resources::Enqueue(std::shared_ptr<detail::ResourceRequestBase> request) {
  detail::State().assets.Enqueue(std::move(request));
}

}  // namespace eng
