#include "app/widgets/UITab.h"

#include "app/widgets/UITabItem.h"
#include "platform/engine/GameObject.h"

void UITab::Initialize() {
  // Without a variable nothing is bound yet; one set later still binds on the next call.
  if (_initialized || !tab) return;
  _initialized = true;
  const eng::Transform& row = GetTransform();
  for (std::size_t i = 0; i < row.ChildCount(); ++i) {
    if (auto* item = row.GetChild(i).GetGameObject().GetComponent<UITabItem>()) item->Bind(tab);
  }
  for (const auto& context : contexts) {
    if (UITabContext* panel = context.Get()) panel->Initialize(tab);
  }
}

void UITab::Select(int value) {
  Initialize();
  if (tab) tab->SetValueAndForceNotify(value);
}

void UITab::Refresh() {
  if (tab) tab->Notify();
}

void UITab::OnDestroy() {
  for (const auto& context : contexts) {
    if (UITabContext* panel = context.Get()) panel->Clear();
  }
}
