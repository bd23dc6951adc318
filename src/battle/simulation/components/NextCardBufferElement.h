#pragma once

#include "foundation/BattleCard.h"

// The card that enters a player's hand next.
struct NextCardBufferElement {
  BattleCard card;

  template <class F>
  static constexpr void Fields(F&& field) {
    field("card", &NextCardBufferElement::card);
  }
};
