/*
 * Hands the header templates' type-erased calls to the running engine's asset store, with the type
 * as key.
 */
#include "platform/engine/DataAssets.h"

#include "platform/engine/detail/EngineState.h"

namespace eng {

void DataAssets::RegisterErased(std::type_index type, ErasedProvider provider) {
  detail::State().assets.RegisterDataAsset(type, std::move(provider));
}

std::vector<std::shared_ptr<void>> DataAssets::LoadAllErased(std::type_index type) {
  return detail::State().assets.LoadAllDataAssets(type);
}

void DataAssets::UnloadErased(std::type_index type) { detail::State().assets.UnloadDataAssets(type); }

std::uint64_t DataAssets::GenerationErased(std::type_index type) {
  // TryState rather than State, so asking without an engine gives 0 instead of throwing.
  detail::EngineState* state = detail::TryState();
  return state ? state->assets.DataAssetGeneration(type) : 0;
}

}  // namespace eng
