#pragma once

#include <optional>
#include <string>

#include "foundation/BattleTypes.h"
#include "foundation/balance/BalanceEnums.h"
#include "foundation/events/GameEvent.h"
#include "platform/ecs/Query.h"
#include "platform/ecs/System.h"
#include "platform/math/Vector3.h"

class BattleContext;
struct BattleCard;
struct EntityEventData;
struct SpellFxComponent;

// Shows spells: marks where the local player's spell card will strike, then at the spell's start
// one body per step of its reach (a meteor falls in from behind its caster's nexus, other spells
// stand at their spot or move to it) with a warning mark below, and an explosion where each body
// ends. Bodies are pooled effects that this system moves itself, frame by frame.
class SpellFxSystem final : public ecs::System {
 public:
  static constexpr float StepLength = 5.0f;  // world units of reach per body
  static constexpr float MarkTime = 5.0f;     // s
  static constexpr float ExplosionTime = 2.0f;
  static constexpr float DefaultFlightTime = 5.0f;

  explicit SpellFxSystem(BattleContext& context) : _context(context) {}

  void OnCardUsed(const BattleCard& card);
  void OnSpellStarted(const EntityEventData& data);

  // Where the step-th body (from 1) of a spell of that side strikes: the side's nexus for a
  // recovery, else 5 × step − 1 world units off it along x, towards the enemy. None without such
  // a nexus.
  std::optional<eng::Vector3> TargetPoint(SpellAction action, SideType side, int step) const;

 protected:
  void OnCreate(ecs::World& world) override;
  void OnUpdate(ecs::World& world) override;
  void OnDestroy(ecs::World& world) override;

 private:
  // A timed mark or explosion at a world position.
  void Request(const std::string& templateName, eng::Vector3 position, float keepTime);
  // A body from the spell's main template, placed at its start; false when nothing was spawned.
  bool SpawnBody(const std::string& templateName, const SpellFxComponent& body);
  void Land(const SpellFxComponent& body);

  BattleContext& _context;
  ecs::Query _bodyGroup;
  EventSubscriptions _subscriptions;
};
