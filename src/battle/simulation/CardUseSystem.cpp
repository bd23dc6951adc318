/*
 * Turns use-card request entities into queued battle commands or refusals. OnUpdate passes each
 * request to Handle, which finds the player and calls UseCard; a refusal travels back as an
 * exception, and Handle raises an event for two kinds and swallows the rest. Requests in one
 * update draw on the same hand and energy, so an earlier one can make a later one fail.
 */
#include "battle/simulation/CardUseSystem.h"

#include <stdexcept>
#include <string>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/ECSExtensions.h"
#include "battle/simulation/components/CurrentCardBufferElement.h"
#include "battle/simulation/components/PlayerComponent.h"
#include "battle/simulation/components/Signal.h"
#include "platform/ecs/World.h"

void CardUseSystem::OnCreate(ecs::World& world) {
  _requests = world.CreateQuery(ecs::With<Signal, UseCardSignalData>{});
}

void CardUseSystem::OnUpdate(ecs::World& world) {
  for (ecs::Entity entity : _requests.Entities()) {
    Commands().DestroyEntity(entity);
    Handle(world, world.Get<UseCardSignalData>(entity));
  }
}

void CardUseSystem::Handle(ecs::World& world, const UseCardSignalData& request) {
  EventBus& events = _context.Events();
  try {
    const PlayerComponent player = ECSExtensions::FindPlayer(world, request.playerNo);
    if (player == PlayerComponent::Null) throw std::runtime_error("no player. no:" + std::to_string(request.playerNo));
    UseCard(player.entity, request);
  } catch (const NotEnoughEnergyException&) {
    // The specific handlers must stay ahead of the std::exception one, which would otherwise
    // swallow both refusals.
    events.cardUseFailed.Raise({request.playerNo, CardUseFailReason::NotEnoughEnergy});
  } catch (const OverMaxHeroException&) {
    events.cardUseFailed.Raise({request.playerNo, CardUseFailReason::OverMaxHero});
  } catch (const std::exception&) {
    // A stale tap (the card already left the hand) or a request for nobody: nothing to do.
  }
}

void CardUseSystem::UseCard(ecs::Entity teamEnt, const UseCardSignalData& request) {
  ecs::World& world = _context.EntityWorld();
  ecs::DynamicBuffer<CurrentCardBufferElement> hand = world.GetBuffer<CurrentCardBufferElement>(teamEnt);
  int index = 0;
  while (index < hand.Length() && hand[index].card.id != request.cardId) ++index;
  if (index == hand.Length()) throw std::runtime_error("card does not exist. " + std::to_string(request.cardId));
  // Copied, because RemoveAt takes the element out of the buffer before the card's last use.
  const BattleCard card = hand[index].card;

  const CardData& data = _context.Balance().GetCard(card.type);
  PlayerComponent player = world.Get<PlayerComponent>(teamEnt);
  // The checks all throw before the first change, so a refusal leaves hand and energy untouched.
  // Energy equal to the cost passes: 3 against a cost of 3 leaves 0.
  if (player.energy < data.cost) throw NotEnoughEnergyException();
  if (data.category == CardCategory::Hero &&
      ECSExtensions::GetHeroCount(_context, request.playerNo) >= _context.Balance().Common().maxSpawnableHero) {
    throw OverMaxHeroException();
  }

  _context.GetBattle().AddCommand(card);
  hand.RemoveAt(index);
  _context.Events().cardUsed.Raise(card);
  player.energy -= data.cost;
  // The deduction changed only a local copy; without this write the card would cost nothing.
  world.Set(teamEnt, player);
}
