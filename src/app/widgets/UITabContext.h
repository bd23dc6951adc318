#pragma once

#include <memory>

#include "app/widgets/TabVariable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Subscription.h"

// A panel of a tab row: shown exactly while its tab is selected.
class UITabContext : public eng::Component {
 public:
  int tab = 0;

  // Follows the variable from now on, then OnInitialize.
  void Initialize(std::shared_ptr<TabVariable> variable);
  // Shows the panel exactly when its tab is selected, and redraws it then.
  void Refresh();
  // Stops following the variable.
  void Clear();

  bool IsSelected() const { return _selectedTab && _selectedTab->Value() == tab; }

 protected:
  virtual void OnInitialize() {}
  virtual void OnRefresh() = 0;

  void OnDestroy() override { Clear(); }

 private:
  std::shared_ptr<TabVariable> _selectedTab;
  eng::Subscription _listening;
};
