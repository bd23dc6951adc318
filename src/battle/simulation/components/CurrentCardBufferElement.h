#pragma once

#include "foundation/BattleCard.h"

// A card in a player's hand.
struct CurrentCardBufferElement {
  BattleCard card;

  template <class F>
  static constexpr void Fields(F&& field) {
    field("card", &CurrentCardBufferElement::card);
  }
};
