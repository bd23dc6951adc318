/*
 * Sets up one player as an entity with its component, its card buffers and its deck. Initialize
 * adds the empty buffers first, because the later steps fetch the deck from the entity. The deck
 * is then copied from the battle, stripped of unknown cards and, for a bot, cut to size, so the
 * limit counts known cards only. The spell entry comes last and thereby escapes both the filter
 * and the cut.
 */
#include "battle/simulation/bootstrap/PlayerBootstrap.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleLookups.h"
#include "battle/simulation/BattleWorld.h"
#include "battle/simulation/components/CurrentCardBufferElement.h"
#include "battle/simulation/components/DeckBufferElement.h"
#include "battle/simulation/components/Lane.h"
#include "battle/simulation/components/NextCardBufferElement.h"
#include "platform/ecs/World.h"

namespace {

std::string TeamName(TeamType team) {
  switch (team) {
    case TeamType::Red: return "Red";
    case TeamType::Blue: return "Blue";
    case TeamType::Max: return "Max";
    case TeamType::None: return "None";
  }
  // Reached only by a value outside the enum, which is shown as its number.
  return std::to_string(static_cast<int>(team));
}

// Player number 2 of a cooperative battle is the side of the waves and never a bot. Players who
// leave later become bots through the switch to a single battle.
bool IsPlayedByBot(const BattleContext& context, const Core::BattlePlayerInfo& info, int playerNo) {
  const Battle& battle = context.GetBattle();
  // The local user is never a bot, and nobody is while the battle is not single.
  if (info.userId == context.UserId() || !battle.IsSingle()) return false;
  if (battle.Type() == BattleType::Coop) return playerNo != 2;
  // In a single battle everyone but the local user is a bot, except in a Test battle.
  return battle.Type() != BattleType::Test;
}

}  // namespace

void PlayerBootstrap::Initialize(BattleWorld& battleWorld, ecs::Entity teamEntity,
                                 const Core::BattlePlayerInfo& playerInfo) {
  BattleContext& context = battleWorld.Context();
  ecs::World& world = context.EntityWorld();
  const Battle& battle = context.GetBattle();
  const BalanceData& balance = context.Balance().Data();

  const ecs::Entity entity = world.CreateEntity();
  // Lane, current and next cards stay empty here; only the deck is filled below.
  world.AddBuffer<CurrentCardBufferElement>(entity);
  world.AddBuffer<NextCardBufferElement>(entity);
  world.AddBuffer<DeckBufferElement>(entity);
  world.AddBuffer<Lane>(entity);

  PlayerComponent player;
  // The component carries its own entity, through which the deck steps find the buffer.
  player.entity = entity;
  player.teamEntity = teamEntity;
  player.playerNo = battle.GetPlayerNo(playerInfo.userId);
  player.team = playerInfo.team;
  player.side = battle.GetSide(playerInfo.team);
  player.energy = BattleLookups::GetStartEnergy(balance, battle.Type());
  player.ai = IsPlayedByBot(context, playerInfo, player.playerNo);
  if (player.ai) {
    // The balance delay is converted to ticks; a player who is no bot keeps the component's
    // default.
    player.aiThinkDelay = context.TimeToTick(BattleLookups::GetBot(balance, playerInfo.tier).thinkDelay);
  }
  world.Add(entity, player);

  BuildDeck(battleWorld, player);
  RemoveInvalidCard(battleWorld, player);
  LimitDeckSize(battleWorld, player);
  // The one entry through which the hand draws spells.
  if (battle.Type() != BattleType::Test) world.GetBuffer<DeckBufferElement>(entity).Add({true, 0, 0});
}

void PlayerBootstrap::BuildDeck(BattleWorld& battleWorld, const PlayerComponent& player) {
  BattleContext& context = battleWorld.Context();
  const SharedList<Tuple> cards = context.GetBattle().GetCards(player.playerNo);
  // An absent list is an error, but an empty one passes and leaves an empty deck.
  if (cards.IsAbsent()) throw std::runtime_error("no deck. " + TeamName(player.team));
  ecs::DynamicBuffer<DeckBufferElement> deck = context.EntityWorld().GetBuffer<DeckBufferElement>(player.entity);
  // The flag is false for ordinary cards; the spell entry added by Initialize has true.
  for (const Tuple& card : cards) deck.Add({false, card.x, card.y});
}

void PlayerBootstrap::RemoveInvalidCard(BattleWorld& battleWorld, const PlayerComponent& player) {
  BattleContext& context = battleWorld.Context();
  ecs::DynamicBuffer<DeckBufferElement> deck = context.EntityWorld().GetBuffer<DeckBufferElement>(player.entity);
  // Runs backwards so that removing an entry does not skip the one after it.
  for (int i = deck.Length() - 1; i >= 0; --i) {
    if (!context.Balance().FindCard(deck[i].type)) deck.RemoveAt(i);
  }
}

void PlayerBootstrap::LimitDeckSize(BattleWorld& battleWorld, const PlayerComponent& player) {
  // Other players keep their whole deck, however large.
  if (!player.ai) return;
  BattleContext& context = battleWorld.Context();
  ecs::DynamicBuffer<DeckBufferElement> deck = context.EntityWorld().GetBuffer<DeckBufferElement>(player.entity);
  // A negative size counts as 0; otherwise the loop would go on removing from an empty deck. Each
  // card over the limit costs one random draw: 10 cards with a size of 8 take Range(0, 10), then
  // Range(0, 9).
  const int deckSize = std::max(0, context.Balance().Common().deckSize);
  while (deck.Length() > deckSize) deck.RemoveAt(battleWorld.HandRandom().Range(0, deck.Length()));
}
