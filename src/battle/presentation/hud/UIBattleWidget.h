#pragma once

#include "app/widgets/UIWidget.h"
#include "foundation/events/EventData.h"
#include "foundation/events/GameEvent.h"

class BattleContext;

// A container of the battle HUD that holds either the cooperative set or the other one, shown in
// the battle view for the battles of its kind.
class UIBattleWidget : public UIWidget {
 public:
  bool coop = false;

  // null: the app's current context.
  void SetContext(BattleContext* context) { _context = context; }
  void OnViewChanged(const ViewChangeEventData& change);

 protected:
  void OnShow() override {}
  void OnHide() override {}
  void OnInitialize() override;
  void OnCleanup() override { _subscriptions.Clear(); }

 private:
  BattleContext* _context = nullptr;
  EventSubscriptions _subscriptions;
};
