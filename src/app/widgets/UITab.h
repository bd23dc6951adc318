#pragma once

#include <memory>
#include <vector>

#include "app/widgets/TabVariable.h"
#include "app/widgets/UITabContext.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

// A row of tab buttons (its direct children with a UITabItem) and the panels they switch, all
// tied to one shared variable.
class UITab : public eng::Component {
 public:
  std::vector<eng::Handle<UITabContext>> contexts;
  std::shared_ptr<TabVariable> tab;

  // Once there is a variable: binds the buttons, then the panels.
  void Initialize();
  void Select(int value);
  // Tells the buttons and panels the current tab again.
  void Refresh();
  int Value() const { return tab ? tab->Value() : 0; }
  bool IsInitialized() const { return _initialized; }

 protected:
  void OnEnable() override { Initialize(); }
  void OnDestroy() override;

 private:
  bool _initialized = false;
};
