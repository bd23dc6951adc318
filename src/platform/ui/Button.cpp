/*
 * Passes left clicks to onClick while the button is active and interactable.
 */
#include "platform/ui/Button.h"

namespace eng {

void Button::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace eng
