/*
 * Copies the shared materials for changes per instance and tells which set is in use.
 */
#include "battle/presentation/EffectMaterials.h"

std::vector<std::shared_ptr<EffectMaterial>> EffectMaterials::CopyMaterials() const {
  std::vector<std::shared_ptr<EffectMaterial>> copies;
  for (const std::shared_ptr<const EffectMaterial>& material : sharedMaterials) {
    // Null entries stay null, so a copy has the same index as its original.
    copies.push_back(material ? std::make_shared<EffectMaterial>(*material) : nullptr);
  }
  return copies;
}

std::vector<std::shared_ptr<const EffectMaterial>> EffectMaterials::ActiveMaterials() const {
  if (_instances.empty()) return sharedMaterials;
  return {_instances.begin(), _instances.end()};
}
