#pragma once

#include <exception>

#include "battle/simulation/components/UseCardSignalData.h"
#include "platform/ecs/Query.h"
#include "platform/ecs/System.h"

class BattleContext;

// Turns use-card requests into battle commands. Runs once per frame before the tick; every request
// is handled exactly once and removed whatever its outcome. A card the player cannot pay for, or a
// hero over the hero limit, is refused with cardUseFailed; any other refusal (no such player, a card
// no longer in the hand) is dropped without a word.
class CardUseSystem final : public ecs::System {
 public:
  struct NotEnoughEnergyException : std::exception {
    const char* what() const noexcept override { return "not enough energy"; }
  };
  struct OverMaxHeroException : std::exception {
    const char* what() const noexcept override { return "over the hero limit"; }
  };

  explicit CardUseSystem(BattleContext& context) : _context(context) {}

  // Checks the request against the player `teamEnt` and queues the command; throws on a refusal.
  void UseCard(ecs::Entity teamEnt, const UseCardSignalData& request);

 protected:
  void OnCreate(ecs::World& world) override;
  void OnUpdate(ecs::World& world) override;

 private:
  void Handle(ecs::World& world, const UseCardSignalData& request);

  BattleContext& _context;
  ecs::Query _requests;
};
