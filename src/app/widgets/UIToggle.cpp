/*
 * Shows the value by activating one of two objects.
 */
#include "app/widgets/UIToggle.h"

#include "platform/engine/GameObject.h"

void UIToggle::Refresh() {
  if (eng::GameObject* on = onObj.Get()) on->SetActive(_value);
  if (eng::GameObject* off = offObj.Get()) off->SetActive(!_value);
}

void UIToggle::OnPointerClick(eng::PointerEventData& /*data*/) {
  _value = !_value;
  // A listener may call SetValue here: Refresh then draws that value.
  valueChanged.Invoke(_value);
  Refresh();
}
