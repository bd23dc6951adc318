/*
 * Applies the shared style on enable; a missing style or text is skipped.
 */
#include "app/widgets/UITextStyle.h"

#include "platform/ui/Text.h"

void UITextStyle::OnEnable() {
  if (!style) return;
  if (auto* text = GetComponent<eng::Text>()) style->Apply(text);
}
