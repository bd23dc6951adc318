#pragma once

#include <vector>

#include "battle/simulation/components/PlayerComponent.h"
#include "battle/simulation/stages/BattleStage.h"
#include "foundation/BattleCard.h"
#include "foundation/BattleTypes.h"

// Stage 2: per player, the energy shown, the first hand, energy charging, the refill or merge of the
// next card, a new next card, and the bot. Hands, draws and the bot's picks are this client's own:
// they use the battle world's hand generator, never the battle's, and only commands travel.
class PlayerStage final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  // Visits the players in storage order and writes each record back after its steps.
  void Update(int tick);

  // The steps, on the player's record `player` in place.
  void UpdateEnergy(int tick, PlayerComponent& player);
  void RefillCard(int tick, PlayerComponent& player);
  // A card of the first hand: never a spell.
  void AddCard(PlayerComponent& player);
  void AddNextCard(PlayerComponent& player);
  void UpdateAI(int tick, PlayerComponent& player);

  // A card drawn from the player's deck (playerNo, id and stack 0). Throws "deck is empty", and when
  // the deck has no hero card to fall back on.
  BattleCard CreateCard(const PlayerComponent& player, bool includeSpell, TeamType team);
  // Whether a spell of that type and stack would reach an enemy from the team's own nexus (a
  // recovery spell needs its nexus hurt as well): the bot's test.
  bool ExistsSpellTarget(TeamType team, int type, int stack);

 private:
  std::vector<int> _heldTypes;
  std::vector<BattleCard> _heroCards;
  std::vector<BattleCard> _spellCards;
  std::vector<BattleCard> _allHeroCards;
  std::vector<int> _usableIds;
};
