#pragma once

#include <functional>

#include "battle/simulation/stages/BattleStage.h"
#include "platform/ecs/Entity.h"

// Stage 15: the scripted shoves of the battle entity's list. At each entry's tick both nexus move
// towards the middle by its distance, the lanes and spawn points follow them, and every living unit
// is held inside its shortened lane. Each entry runs once, in list order: one whose tick has passed
// stays first and holds back the rest.
class NexusActionStage final : public BattleStage {
 public:
  // Told after each shove, with the shoves still to come, so the camera can close in.
  using ShoveListener = std::function<void(int shovesLeft)>;

  using BattleStage::BattleStage;

  void Update(ecs::Entity battleEntity, int tick);

  void SetShoveListener(ShoveListener listener) { _shoveListener = std::move(listener); }

 private:
  void Shove(ecs::Entity battleEntity, int shoveDist);

  ShoveListener _shoveListener;
};
