/*
 * Keeps a panel in step with its tab: each notification of the shared variable runs Refresh, which
 * switches the object and redraws it only when selected.
 */
#include "app/widgets/UITabContext.h"

#include <utility>

#include "platform/engine/GameObject.h"

void UITabContext::Initialize(std::shared_ptr<TabVariable> variable) {
  _listening.Dispose();
  _selectedTab = std::move(variable);
  if (_selectedTab) _listening = _selectedTab->Subscribe([this](const int&) { Refresh(); });
  OnInitialize();
}

void UITabContext::Refresh() {
  if (!_selectedTab) return;
  const bool selected = IsSelected();
  GetGameObject().SetActive(selected);
  if (selected) OnRefresh();
}

void UITabContext::Clear() { _listening.Dispose(); }
