#pragma once

#include <functional>

#include "battle/simulation/stages/BattleStage.h"
#include "foundation/BattleTypes.h"
#include "platform/ecs/Entity.h"

// Stage 16, cooperative battles only: wave 1 starts at tick 1, and each fall of the waves' (Blue)
// nexus ends the current wave and starts the next from the minion schedule that set-up built. The
// wave change that finds nothing scheduled any more ends the battle with the players' (Red) win.
class CoopStage final : public BattleStage {
 public:
  // Told when the waves' nexus falls, so that it can be shown dying and rising again.
  using NexusFallListener = std::function<void(ecs::Entity nexus)>;

  using BattleStage::BattleStage;

  void Update(ecs::Entity battleEntity, int tick);

  // Ends the current wave (waveEnded), clears the field of every other unit, scheduled damage and
  // spawner, and schedules the next wave's minions (waveStarted) with both nexus set to that wave's
  // numbers, the waves' nexus healed full. Only while the battle is playing.
  void AdvanceCoopWave(int tick, ecs::Entity battleEntity);
  // The team's nexus takes a new attack and maximum; without fullRecovery it keeps the hit points
  // it had lost.
  void ChangeNexusAttackAndMaxHp(TeamType team, int newAttack, int newMaxHp, bool fullRecovery);

  void SetNexusFallListener(NexusFallListener listener) { _nexusFallListener = std::move(listener); }

 private:
  void ScheduleWave(int tick, ecs::Entity battleEntity, int wave, int& boss);

  NexusFallListener _nexusFallListener;
};
