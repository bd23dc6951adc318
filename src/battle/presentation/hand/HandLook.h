#pragma once

#include <memory>
#include <string_view>

namespace eng {
class GameObject;
class Sprite;
}  // namespace eng

// The hand's stand-in art, built in code: the card view, the widget with its slots, and the two
// card frames.
class HandLook {
 public:
  static constexpr std::string_view HeroFrameSprite = "Sprite/Battle/HeroCardFrame";
  static constexpr std::string_view SpellFrameSprite = "Sprite/Battle/SpellCardFrame";
  static constexpr std::string_view AttrIconTemplate = "Battle/UICardAttrIcon";
  // Stack markers on a spell card: one per stack from 0 to the highest stack.
  static constexpr int SpellStackMarkers = 4;

  // The hand's current slots for a balance document dealing `maxCard` cards: never fewer than four.
  static int CurrentSlots(int maxCard);

  // The card view, the attribute icon, the widget and the frame sprites.
  static void RegisterTemplates();

 private:
  static void BuildCard(eng::GameObject& root);
  static void BuildControls(eng::GameObject& root);
};
