#pragma once

#include <memory>
#include <vector>

#include "battle/presentation/EffectMaterial.h"
#include "platform/engine/Component.h"

// The materials the effect on this object draws with. Components that change them per instance
// take copies, so the shared ones stay as authored.
class EffectMaterials final : public eng::Component {
 public:
  std::vector<std::shared_ptr<const EffectMaterial>> sharedMaterials;

  // Copies of the shared materials, owned by the caller.
  std::vector<std::shared_ptr<EffectMaterial>> CopyMaterials() const;
  // What the effect draws with now: the copies handed to it, else the shared materials.
  std::vector<std::shared_ptr<const EffectMaterial>> ActiveMaterials() const;
  void UseMaterials(std::vector<std::shared_ptr<EffectMaterial>> materials) { _instances = std::move(materials); }

 private:
  std::vector<std::shared_ptr<EffectMaterial>> _instances;
};
