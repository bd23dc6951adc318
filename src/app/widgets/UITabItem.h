#pragma once

#include <memory>

#include "app/widgets/TabVariable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Subscription.h"
#include "platform/ui/EventHandlers.h"

// A tab button, a direct child of its UITab: a tap selects its tab.
class UITabItem : public eng::Component, public eng::IPointerClickHandler {
 public:
  int type = 0;
  // Shown while its tab is selected, and while it is not.
  eng::Handle<eng::GameObject> onObj;
  eng::Handle<eng::GameObject> offObj;

  // Follows the variable; the object is named "UITabItem: {type}".
  void Bind(std::shared_ptr<TabVariable> variable);
  void Invalidate();
  bool IsBound() const { return static_cast<bool>(_tab); }

  void OnPointerClick(eng::PointerEventData& data) override;

 protected:
  void OnDestroy() override { _listening.Dispose(); }

 private:
  std::shared_ptr<TabVariable> _tab;
  eng::Subscription _listening;
};
