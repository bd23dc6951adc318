/*
 * Writes one stat into a row, reactivating it if it was hidden, and can bounce the value; a row
 * without a value label still shows its name.
 */
#include "screens/cards/UICardAbilityListItem.h"

#include "platform/anim/Tweens.h"
#include "platform/engine/GameObject.h"

void UICardAbilityListItem::Set(const std::string& abilityName, const std::string& value, bool punch) {
  GetGameObject().SetActive(true);
  if (eng::Text* label = nameText.Get()) label->SetText(abilityName);
  eng::Text* label = valueText.Get();
  if (label == nullptr) return;
  label->SetText(value);
  if (punch) eng::Tweens::PunchScale(label->GetTransform(), {0.1f, 0.1f, 0.1f}, PunchSeconds, 1, 1.0f);
}
