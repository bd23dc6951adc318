#pragma once

// A deck entry of a player entity.
struct DeckBufferElement {
  bool isSpell = false;  // stands for the spell cards of the balance data
  int type = 0;
  int level = 0;

  template <class F>
  static constexpr void Fields(F&& field) {
    field("isSpell", &DeckBufferElement::isSpell);
    field("type", &DeckBufferElement::type);
    field("level", &DeckBufferElement::level);
  }
};
