#pragma once

class Battle;
class BattleBalance;
class BattleContext;
class BattleSystem;
class BattleWorld;
class EventBus;

namespace ecs {
class CommandBuffer;
class World;
}  // namespace ecs

// One group of the tick's rules. BattleSystem owns one object per stage and runs them in their fixed
// order; a stage reaches the battle through its system. Removals and creations that must not show
// before the tick ends go through Commands(), the system's deferred buffer, played back after it.
class BattleStage {
 public:
  explicit BattleStage(BattleSystem& system) : _system(system) {}
  virtual ~BattleStage() = default;
  BattleStage(const BattleStage&) = delete;
  BattleStage& operator=(const BattleStage&) = delete;

 protected:
  BattleSystem& System() const { return _system; }
  BattleContext& Context() const;
  Battle& GetBattle() const;
  ecs::World& World() const;
  ecs::CommandBuffer& Commands() const;
  const BattleBalance& Balance() const;
  EventBus& Events() const;
  // The battle world being ticked (see BattleSystem::CurrentWorld).
  BattleWorld& CurrentWorld() const;

 private:
  BattleSystem& _system;
};
