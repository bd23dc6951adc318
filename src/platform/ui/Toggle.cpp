/*
 * Flips a stored flag on a left click and shows it through the check graphic's alpha, leaving its
 * colour alone.
 */
#include "platform/ui/Toggle.h"

namespace eng {

void Toggle::Show() {
  if (Graphic* g = _graphic.Get()) {
    Color tint = g->Tint();
    tint.a = _isOn ? 1.0f : 0.0f;
    g->SetTint(tint);
  }
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
  _graphic = graphic;
  Show();
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  _isOn = on;
  Show();
}

void Toggle::SetIsOn(bool on) {
  if (on == _isOn) return;
  // State and graphic are updated first, so listeners already see the new value.
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!_isOn);
}

}  // namespace eng
