#pragma once

#include <vector>

#include "app/widgets/UIWidget.h"
#include "foundation/events/EventData.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Toggle.h"

// A tester's switch of the controlled player in Test battles: toggle i hands the hand, the HP bar
// colours and the energy bar to player i. Shown only on the battle screen of a Test battle.
class UIBattleTestTool : public UIWidget {
 public:
  std::vector<eng::Handle<eng::Toggle>> teamToggles;

  // Makes player `playerNo` the controlled one and tells the HUD.
  void ChangeTeam(int playerNo);

  // Builds the tool under parent (the HUD's canvas) with one toggle per player of a Dual battle.
  static UIBattleTestTool& Create(eng::Transform& parent);

 protected:
  void OnInitialize() override;
  void OnCleanup() override;
  void OnShow() override {}
  void OnHide() override {}

 private:
  void OnViewChanged(const ViewChangeEventData& change);

  EventSubscription _viewChanged;
};
