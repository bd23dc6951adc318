/*
 * Holds the long text of one card, taken either from a selection event or directly through Bind,
 * and grows into view whenever it is enabled. The selection listener lives from waking to
 * destruction, so the text keeps up while the panel is closed.
 */
#include "screens/cards/UICardDetailDescription.h"

#include "foundation/localization/LocalizationUtils.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/GameObject.h"
#include "screens/cards/UICardListItem.h"

void UICardDetailDescription::Awake() {
  if (selected) _selectedListener = selected->Subscribe<&UICardDetailDescription::OnSelected>(this);
}

void UICardDetailDescription::OnDestroy() { _selectedListener.Reset(); }

void UICardDetailDescription::OnEnable() {
  eng::Transform& transform = GetTransform();
  // Starting from zero makes each opening play the full growth.
  transform.SetLocalScale(eng::Vector3::zero);
  eng::Tweens::Scale(transform, 1.0f, OpenSeconds);
}

void UICardDetailDescription::OnSelected(UICardListItem& item) {
  _card = item.Source();
  Redraw();
}

void UICardDetailDescription::Bind(const Core::Card& card) {
  _card = card;
  Redraw();
}

void UICardDetailDescription::Redraw() {
  if (eng::Text* label = descText.Get()) label->SetText(LocalizationUtils::MakeCardDetailDesc(_card.type));
}

void UICardDetailDescription::OnClickClose() { GetGameObject().SetActive(false); }
