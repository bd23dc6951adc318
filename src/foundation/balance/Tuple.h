#pragma once

// A pair of ints: (card type, card level) in decks, (card type, weight) in summon choices.
struct Tuple {
  int x = 0;
  int y = 0;

  constexpr Tuple() = default;
  constexpr Tuple(int x, int y) : x(x), y(y) {}

  constexpr bool operator==(const Tuple&) const = default;
};
