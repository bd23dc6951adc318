/*
 * Keeps the widgets below it as handles, so those destroyed later drop out of Widgets() and of the
 * clean-up.
 */
#include "app/widgets/UIWidgetManager.h"

void UIWidgetManager::Initialize() {
  if (_init) return;
  // Set before the loop, so a nested call returns at once.
  _init = true;
  for (UIWidget* widget : GetComponentsInChildren<UIWidget>(true)) {
    widget->Initialize();
    widget->Hide();
    _widgets.emplace_back(widget);
  }
}

std::vector<UIWidget*> UIWidgetManager::Widgets() const {
  std::vector<UIWidget*> live;
  for (const auto& widget : _widgets) {
    if (UIWidget* w = widget.Get()) live.push_back(w);
  }
  return live;
}

void UIWidgetManager::OnDestroy() {
  for (UIWidget* widget : Widgets()) widget->CleanUp();
}
