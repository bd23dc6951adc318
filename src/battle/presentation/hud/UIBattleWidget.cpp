/*
 * Shows or hides a HUD container on each view change: the bus event reaches OnViewChanged, which
 * compares the battle's type with the container's own flag.
 */
#include "battle/presentation/hud/UIBattleWidget.h"

#include "battle/presentation/ListenerGuard.h"
#include "battle/presentation/hud/HudWidgets.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "foundation/events/EventBus.h"

void UIBattleWidget::OnInitialize() {
  _subscriptions.Clear();
  _subscriptions.Add(EventBus::Instance().viewChanged.Subscribe([this](const ViewChangeEventData& change) {
    GuardListener("UIBattleWidget.OnViewChanged", [&] { OnViewChanged(change); });
  }));
}

void UIBattleWidget::OnViewChanged(const ViewChangeEventData& change) {
  const BattleContext* context = HudWidgets::Resolve(_context);
  // Without a context the battle counts as not cooperative, so a container whose coop is false can
  // still show.
  const bool coopBattle = context != nullptr && context->GetBattle().Type() == BattleType::Coop;
  if (change.next == ViewType::Battle && coopBattle == coop) {
    Show();
  } else {
    Hide();
  }
}
