/*
 * Mirrors the shared tab variable in two objects, one for selected and one for not, and writes
 * this button's number back on a click.
 */
#include "app/widgets/UITabItem.h"

#include <string>
#include <utility>

#include "platform/engine/GameObject.h"

void UITabItem::Bind(std::shared_ptr<TabVariable> variable) {
  _listening.Dispose();
  _tab = std::move(variable);
  if (_tab) _listening = _tab->Subscribe([this](const int&) { Invalidate(); });
  GetGameObject().SetName("UITabItem: " + std::to_string(type));
  Invalidate();
}

void UITabItem::Invalidate() {
  if (!_tab) return;
  const bool selected = _tab->Value() == type;
  if (eng::GameObject* on = onObj.Get()) on->SetActive(selected);
  if (eng::GameObject* off = offObj.Get()) off->SetActive(!selected);
}

void UITabItem::OnPointerClick(eng::PointerEventData& /*data*/) {
  // Forced, so a tap on the tab already selected still notifies.
  if (_tab) _tab->SetValueAndForceNotify(type);
}
