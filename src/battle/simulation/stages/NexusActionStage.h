#pragma once

#include <functional>

#include "battle/simulation/stages/BattleStage.h"
#include "platform/ecs/Entity.h"

// How the camera answers a shove: it closes in by orthoSizeReduction (0: it keeps its size) over
// reduceDuration, and shakes in every case. Presentation only.
struct NexusShoveCamera {
  float orthoSizeReduction = 0.0f;
  float reduceDuration = 0.5f;  // s
  float shakeDuration = 0.25f;  // s
  float shakeStrength = 0.5f;
  int shakeVibrato = 10;
  float shakeRandomness = 90.0f;
  bool shakeFadeOut = true;
};

// Stage 15: the scripted shoves of the battle entity's list. At each entry's tick both nexus move
// towards the middle by its distance, the lanes and spawn points follow them, and every living unit
// is held inside its shortened lane. Each entry runs once, in list order: one whose tick has passed
// stays first and holds back the rest.
class NexusActionStage final : public BattleStage {
 public:
  // Told after each shove how the camera moves: by the layout's close-in for the number of shoves
  // still to come.
  using ShoveListener = std::function<void(const NexusShoveCamera& camera)>;

  using BattleStage::BattleStage;

  void Update(ecs::Entity battleEntity, int tick);

  void SetShoveListener(ShoveListener listener) { _shoveListener = std::move(listener); }

 private:
  void Shove(ecs::Entity battleEntity, int shoveDist);
  NexusShoveCamera Camera(ecs::Entity battleEntity, int shovesLeft) const;

  ShoveListener _shoveListener;
};
