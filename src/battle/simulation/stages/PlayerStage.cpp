/*
 * Runs each player's energy, hand and computer-controlled play once per tick. Update works on a
 * copy of the PlayerComponent that the steps change in turn: energy is charged, the waiting card
 * goes into the hand, an empty waiting slot is filled from the deck, and the AI chooses or plays.
 * Cards and AI choices draw from the same HandRandom, so the order of steps and of draws decides
 * the outcome. The card lists are members reused between calls and must be cleared before use.
 */
#include "battle/simulation/stages/PlayerStage.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleLookups.h"
#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/BattleUtils.h"
#include "battle/simulation/BattleWorld.h"
#include "battle/simulation/ECSExtensions.h"
#include "battle/simulation/components/CurrentCardBufferElement.h"
#include "battle/simulation/components/DeckBufferElement.h"
#include "battle/simulation/components/NextCardBufferElement.h"
#include "battle/simulation/components/Signal.h"
#include "battle/simulation/components/UseCardSignalData.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/World.h"

namespace {

// A card enters or merges into the hand at most every two seconds.
constexpr float kRefillDelay = 2.0f;

// The upper bound is exclusive, so the result is a valid index; count must be at least 1.
int PickIndex(eng::Random& random, std::size_t count) { return random.Range(0, static_cast<int>(count)); }

}  // namespace

void PlayerStage::Update(int tick) {
  ecs::World& world = World();
  Battle& battle = GetBattle();
  const int maxCard = Balance().Common().maxCard;
  for (ecs::Entity entity : System().PlayerGroup().Entities()) {
    PlayerComponent player = world.Get<PlayerComponent>(entity);
    // Before this tick's charge: the display lags one tick behind.
    if (battle.GetPlayerEnergy(player.playerNo) != player.energy) battle.SetPlayerEnergy(player.playerNo, player.energy);
    if (tick == 1) {
      // The opening hand holds heroes only, since AddCard draws without spells.
      for (int i = 0; i < maxCard; ++i) AddCard(player);
    }
    UpdateEnergy(tick, player);
    // Refilling comes before drawing: a slot emptied here is filled again in the same tick, and
    // the new card can enter the hand on the next tick at the earliest.
    RefillCard(tick, player);
    AddNextCard(player);
    UpdateAI(tick, player);
    // The copy is stored once, after all steps, so the helpers have to change the reference they
    // are given; a PlayerComponent written to the world in between would be overwritten.
    world.Set(entity, player);
  }
}

void PlayerStage::UpdateEnergy(int tick, PlayerComponent& player) {
  const Battle& battle = GetBattle();
  const BalanceData& data = Balance().Data();
  const bool fever = tick >= battle.FeverStartTick();
  const int chargeTime = BattleLookups::GetEnergyChargeTime(data, battle.Type(), fever);
  const int amount = BattleLookups::GetEnergyChargeAmount(data, battle.Type(), fever);
  // The gauge counts up to the limit and the call after that pays out: 2 seconds at 10 ticks per
  // second take 20 counting ticks, and the energy comes on the 21st. The limit is looked up anew
  // each tick, so the fever's charge time also applies to a gauge already running.
  if (player.energyChargeGauge < chargeTime * data.common.tickPerSecond) {
    ++player.energyChargeGauge;
    return;
  }
  // No upper clamp: a charge from just below the maximum may pass it; a full bar still restarts.
  if (player.energy < data.common.maxEnergy) player.energy += amount;
  player.energyChargeGauge = 0;
}

void PlayerStage::RefillCard(int tick, PlayerComponent& player) {
  ecs::World& world = World();
  ecs::DynamicBuffer<NextCardBufferElement> next = world.GetBuffer<NextCardBufferElement>(player.entity);
  // Despite its name cardRefillDelay holds a tick, the first on which a card may move again, and
  // not a duration.
  if (tick < player.cardRefillDelay || next.IsEmpty()) return;
  const BattleCard card = next[0].card;
  const CardData* data = Balance().FindCard(card.type);
  if (!data) throw std::runtime_error("invalid card type. " + std::to_string(card.type));
  ecs::DynamicBuffer<CurrentCardBufferElement> hand = world.GetBuffer<CurrentCardBufferElement>(player.entity);

  if (data->category == CardCategory::Spell) {
    for (CurrentCardBufferElement& held : hand) {
      // Stacks count from 0, so with a MaxStack of 3 a held card grows from 0 to 2 and is then
      // passed over. The first copy in the hand that can still grow takes the merge.
      if (held.card.type != card.type || held.card.stack >= SpellData::MaxStack() - 1) continue;
      // A merge needs no room in the hand.
      player.cardRefillDelay = tick + Context().TimeToTick(kRefillDelay);
      // The held card keeps its id and the incoming one vanishes, so an AI choice of the held card
      // stays valid.
      ++held.card.stack;
      const BattleCard merged = held.card;
      next.RemoveAt(0);
      Events().cardMerged.Raise({card, merged});
      return;
    }
  } else if (data->category != CardCategory::Hero) {
    return;
  }
  // A full hand holds the next card back without starting the wait.
  if (hand.Length() >= Balance().Common().maxCard) return;
  player.cardRefillDelay = tick + Context().TimeToTick(kRefillDelay);
  next.RemoveAt(0);
  hand.Add({card});
  Events().cardFilled.Raise(card);
}

void PlayerStage::AddCard(PlayerComponent& player) {
  const BattleCard drawn = CreateCard(player, false, player.team);
  // CreateCard leaves player number and id at 0, and they are filled in here. AddNextCard uses the
  // same seed, so cards of one player do not share an id.
  ++player.cardIdSeed;
  const BattleCard card{player.playerNo, player.cardIdSeed, drawn.type, drawn.level, drawn.stack};
  World().GetBuffer<CurrentCardBufferElement>(player.entity).Add({card});
  Events().cardCreated.Raise(card);
}

void PlayerStage::AddNextCard(PlayerComponent& player) {
  ecs::DynamicBuffer<NextCardBufferElement> next = World().GetBuffer<NextCardBufferElement>(player.entity);
  // One waiting card at a time: nothing is drawn until RefillCard has taken the last one.
  if (!next.IsEmpty()) return;
  const BattleCard drawn = CreateCard(player, true, player.team);
  ++player.cardIdSeed;
  const BattleCard card{player.playerNo, player.cardIdSeed, drawn.type, drawn.level, drawn.stack};
  next.Add({card});
  Events().nextCardCreated.Raise(card);
}

// Collects candidates from the whole deck, then picks one evenly. Heroes qualify by how many
// copies are already held, spells by chance, and if at least one spell qualified the heroes are
// left out of the final pick.
BattleCard PlayerStage::CreateCard(const PlayerComponent& player, bool includeSpell, TeamType team) {
  ecs::World& world = World();
  const ecs::DynamicBuffer<DeckBufferElement> deck = world.GetBuffer<DeckBufferElement>(player.entity);
  if (deck.IsEmpty()) throw std::runtime_error("deck is empty");
  const Battle& battle = GetBattle();
  const BalanceData& data = Balance().Data();
  eng::Random& random = CurrentWorld().HandRandom();

  _heldTypes.clear();
  for (const CurrentCardBufferElement& held : world.GetBuffer<CurrentCardBufferElement>(player.entity)) {
    _heldTypes.push_back(held.card.type);
  }
  // The waiting card counts as held too, so it also uses up the allowance for duplicates.
  for (const NextCardBufferElement& next : world.GetBuffer<NextCardBufferElement>(player.entity)) {
    _heldTypes.push_back(next.card.type);
  }
  _heroCards.clear();
  _spellCards.clear();
  _allHeroCards.clear();
  const std::vector<const CardData*> spellDeck =
      includeSpell ? BattleLookups::GetSpellCards(data, battle.Type(), battle.GetHighTier(), team)
                   : std::vector<const CardData*>();
  for (const DeckBufferElement& entry : deck) {
    if (entry.isSpell) {
      // Left before any draw, so a hero-only draw takes no random numbers for spell entries.
      if (!includeSpell) continue;
      // c + 1 of the 100 values pass for a chance of c.
      if (random.Range(0, 100) > data.common.spellCardCreateChance) continue;
      // Walks the running sum of chances up to the drawn value. With chances 50, 30 and 20, a pick
      // of 50 takes the first spell, 51 the second and 81 the third. If the sum never reaches the
      // pick, this entry adds no spell.
      const int pick = random.Range(0, 100);
      int sum = 0;
      for (const CardData* spell : spellDeck) {
        sum += spell->spell.chance;
        if (sum >= pick) {
          _spellCards.push_back({0, 0, spell->type, spell->spell.level, 0});
          break;
        }
      }
      continue;
    }
    const BattleCard hero{0, 0, entry.type, entry.level, 0};
    _allHeroCards.push_back(hero);
    const auto held = std::count(_heldTypes.begin(), _heldTypes.end(), entry.type);
    // The allowance counts copies beyond the first: with 1, a type held once may be drawn again,
    // and one held twice may not.
    if (held <= data.common.duplicateCardsAllowedCount) _heroCards.push_back(hero);
  }
  if (_heroCards.empty() && _spellCards.empty()) {
    if (_allHeroCards.empty()) throw std::runtime_error("no hero card to draw for player " + std::to_string(player.playerNo));
    // When every hero is over the allowance, one is taken regardless, so the draw still yields a
    // card. This costs two random numbers, one here and one for the list of one below.
    _heroCards.push_back(_allHeroCards[static_cast<std::size_t>(PickIndex(random, _allHeroCards.size()))]);
  }
  const std::vector<BattleCard>& from = _spellCards.empty() ? _heroCards : _spellCards;
  return from[static_cast<std::size_t>(PickIndex(random, from.size()))];
}

// Chooses a card on one tick and asks to play it on a later one. The choice is remembered by id,
// and once that card has left the hand the search below fails and the next choice begins.
void PlayerStage::UpdateAI(int, PlayerComponent& player) {
  if (!player.ai) return;
  ecs::World& world = World();
  const ecs::DynamicBuffer<CurrentCardBufferElement> hand = world.GetBuffer<CurrentCardBufferElement>(player.entity);
  const auto picked = std::find_if(hand.begin(), hand.end(), [&](const CurrentCardBufferElement& held) {
    return held.card.id == player.selectedCardByAi;
  });
  if (picked == hand.end()) {
    // The think delay keeps counting below 0 while nothing is usable.
    if (--player.remainedAiThinkDelay > 0) return;
    _usableIds.clear();
    for (const CurrentCardBufferElement& held : hand) {
      const bool spell = Balance().GetCard(held.card.type).category == CardCategory::Spell;
      // Heroes are usable at any time; a spell needs something to act on, or the AI would hold on
      // to a card of no use.
      if (!spell || ExistsSpellTarget(player.team, held.card.type, held.card.stack)) _usableIds.push_back(held.card.id);
    }
    if (!_usableIds.empty()) {
      player.selectedCardByAi = _usableIds[static_cast<std::size_t>(PickIndex(CurrentWorld().HandRandom(), _usableIds.size()))];
    }
    return;
  }
  // The pick stays until it is played; a refused request is sent again on every tick.
  if (Balance().GetCard(picked->card.type).cost > player.energy) return;
  // Reset with each request, but it starts counting only after the chosen card has left the hand.
  player.remainedAiThinkDelay = player.aiThinkDelay;
  Signal::Dispatch(world, UseCardSignalData{player.playerNo, picked->card.id});
}

bool PlayerStage::ExistsSpellTarget(TeamType team, int type, int stack) {
  ecs::World& world = World();
  const ParameterComponent nexus = world.Get<ParameterComponent>(ECSExtensions::FindNexus(world, team));
  const CardData& card = Balance().GetCard(type);
  // Recovery is pointless at full hit points, whatever units are near.
  if (card.spell.action == SpellAction::Recovery && nexus.hp >= nexus.maxHp) return false;
  // The reach depends on the card's stack and the current wave, so the same spell may find a
  // target later.
  const SpellStackData row = card.spell.GetStack(stack, GetBattle().Wave());
  for (ecs::Entity entity : System().UnitGroup().Entities()) {
    const ParameterComponent unit = world.Get<ParameterComponent>(entity);
    // Distance is measured from the team's own nexus, and a unit exactly at row.dist still counts;
    // one match is enough.
    if (nexus.CanBeSpellTarget(unit) && row.dist >= BattleUtils::DistanceTo(nexus.position, unit.position)) return true;
  }
  return false;
}
