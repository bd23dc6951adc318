/*
 * Finds the slot's rectangle on first use and empties the slot.
 */
#include "battle/presentation/hand/UICardSlot.h"

#include <stdexcept>

#include "battle/presentation/hand/UICard.h"
#include "battle/presentation/hand/UICardPool.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

eng::RectTransform& UICardSlot::Rect() {
  if (!_rect) _rect = GetComponent<eng::RectTransform>();
  if (!_rect) throw std::logic_error("card slot " + Name() + " has no rectangle");
  return *_rect;
}

void UICardSlot::Clear() {
  UICard* card = _card.Get();
  if (card == nullptr) return;
  // Both links are cut before the card goes back, so a reused card does not start out tied to this
  // slot.
  _card.Reset();
  card->Unlink();
  UICardPool::Return(*card);
}
