#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace eng {
class RectTransform;
}  // namespace eng

class UICard;

enum class CardSlotType : int { Current = 0, Next = 1 };

// A place in the hand's layout that holds at most one card view. A slot and its card point at
// each other, except while the hand moves a card between slots.
class UICardSlot : public eng::Component {
 public:
  CardSlotType slotType = CardSlotType::Current;
  // Numbers the current slots from 0; the opening deal waits slotIndex x 0.1 s.
  int slotIndex = 0;

  UICard* Card() const { return _card.Get(); }
  CardSlotType SlotType() const { return slotType; }
  int SlotIndex() const { return slotIndex; }
  eng::RectTransform& Rect();

  void Link(UICard& card) { _card = &card; }
  void Unlink() { _card.Reset(); }
  // Gives the card back to the card pool; an empty slot stays as it is.
  void Clear();

 private:
  eng::Handle<UICard> _card;
  eng::Handle<eng::RectTransform> _rect;
};
