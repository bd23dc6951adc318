#pragma once

#include "foundation/BattleTypes.h"
#include "platform/ecs/Entity.h"

// One per player entity: energy, the card ids of its hand and the bot's state.
struct PlayerComponent {
  ecs::Entity entity;      // the player entity itself
  ecs::Entity teamEntity;  // the player's team entity
  int playerNo = 0;        // index in the battle information
  TeamType team = TeamType::Red;
  SideType side = SideType::Left;
  int energy = 0;
  int energyChargeGauge = 0;  // ticks counted towards the next charge
  int cardIdSeed = 0;         // last card id handed to the hand or the next card
  int cardRefillDelay = 0;    // tick from which the next card may enter the hand
  bool ai = false;            // the bot plays this player
  int remainedAiThinkDelay = 0;
  int aiThinkDelay = 0;      // ticks
  int selectedCardByAi = 0;  // id of the hand card the bot picked; 0 for none

  // All fields 0 or false: what a lookup of a missing player gives.
  static const PlayerComponent Null;

  bool operator==(const PlayerComponent& other) const;
  int GetHashCode() const;

  template <class F>
  static constexpr void Fields(F&& field) {
    using T = PlayerComponent;
    field("entity", &T::entity);
    field("teamEntity", &T::teamEntity);
    field("playerNo", &T::playerNo);
    field("team", &T::team);
    field("side", &T::side);
    field("energy", &T::energy);
    field("energyChargeGauge", &T::energyChargeGauge);
    field("cardIdSeed", &T::cardIdSeed);
    field("cardRefillDelay", &T::cardRefillDelay);
    field("ai", &T::ai);
    field("remainedAiThinkDelay", &T::remainedAiThinkDelay);
    field("aiThinkDelay", &T::aiThinkDelay);
    field("selectedCardByAi", &T::selectedCardByAi);
  }
};

inline const PlayerComponent PlayerComponent::Null{};
