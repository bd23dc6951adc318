/*
 * Checks the text and box width each frame but refits only when one differs from the last fit;
 * changing `largest` or `smallest` alone does not trigger it.
 */
#include "app/widgets/UIFitText.h"

#include "app/ui/UIPopupLook.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void UIFitText::LateUpdate() {
  eng::Text* text = GetComponent<eng::Text>();
  if (text == nullptr) return;
  const float width = text->Rect().Size().x;
  if (text->GetText() == _fitted && width == _width) return;
  _fitted = text->GetText();
  _width = width;
  UIPopupLook::FitWidth(*text, largest, smallest);
}
