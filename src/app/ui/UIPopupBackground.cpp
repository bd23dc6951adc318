/*
 * Finds the popup on its parent object once, in Awake, and hands each tap to CloseByBackground,
 * where the popup's own setting decides.
 */
#include "app/ui/UIPopupBackground.h"

#include "app/ui/UIPopup.h"
#include "platform/engine/GameObject.h"

void UIPopupBackground::Awake() {
  if (eng::Transform* parent = GetTransform().Parent()) _parent = parent->GetGameObject().GetComponent<UIPopup>();
}

void UIPopupBackground::OnPointerClick(eng::PointerEventData&) {
  if (UIPopup* popup = _parent.Get()) popup->CloseByBackground();
}
