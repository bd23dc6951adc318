#pragma once

#include "battle/simulation/components/PlayerComponent.h"
#include "foundation/core/BattlePlayerInfo.h"
#include "platform/ecs/Entity.h"

class BattleWorld;

// Creates the player entities of a battle: who the bot plays, the starting energy and the deck.
class PlayerBootstrap {
 public:
  // One player entity with an empty hand, next card and lane list, attached to `teamEntity`. Throws
  // "no deck. {team}" when the battle information has no deck for the player.
  static void Initialize(BattleWorld& battleWorld, ecs::Entity teamEntity, const Core::BattlePlayerInfo& playerInfo);

  // The deck steps, in the order Initialize runs them.
  static void BuildDeck(BattleWorld& battleWorld, const PlayerComponent& player);
  // Drops deck entries whose card the balance data does not know.
  static void RemoveInvalidCard(BattleWorld& battleWorld, const PlayerComponent& player);
  // A bot's deck is trimmed to deckSize at random (hand generator: only this client sees it).
  static void LimitDeckSize(BattleWorld& battleWorld, const PlayerComponent& player);
};
