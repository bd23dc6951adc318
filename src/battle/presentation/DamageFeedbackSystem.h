#pragma once

#include "foundation/events/GameEvent.h"
#include "platform/ecs/System.h"

class BattleContext;
struct DamagedEventData;
struct EntityEventData;

// Shows that a hit landed: the target flashes (white for an attack, red for a skill) and shakes,
// and a hit on the own nexus pulses the screen's vignette once. An immune unit flashes yellow.
class DamageFeedbackSystem final : public ecs::System {
 public:
  static constexpr float VignettePeak = 0.4f;
  static constexpr float VignetteStepTime = 0.1f;  // to the peak, and back

  explicit DamageFeedbackSystem(BattleContext& context) : _context(context) {}

  void OnDamaged(const DamagedEventData& data);
  void OnImmuned(const EntityEventData& data);

  // The running pulse's tween id; 0 while none runs.
  int VignetteSequenceId() const { return *_vignetteSeqId; }

 protected:
  void OnCreate(ecs::World& world) override;
  void OnUpdate(ecs::World&) override {}
  void OnDestroy(ecs::World& world) override;

 private:
  void PulseVignette();

  BattleContext& _context;
  // Shared with the pulse's last step, which may run after the system is gone.
  std::shared_ptr<int> _vignetteSeqId = std::make_shared<int>(0);
  EventSubscriptions _subscriptions;
};
