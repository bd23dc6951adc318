#pragma once

#include "app/widgets/UIWidget.h"
#include "foundation/events/GameEvent.h"
#include "platform/ui/EventHandlers.h"

// The slide-in menu of friends, mail, settings and the battle record. A tap on its own area,
// outside its buttons, closes it; so does every view change.
class UISideMenu : public UIWidget, public eng::IPointerClickHandler {
 public:
  void OnClickFriend();
  void OnClickMail();
  void OnClickSetting();
  // The battle record has no screen of its own yet.
  void OnClickBattleRecord() {}

  void OnPointerClick(eng::PointerEventData& data) override;

 protected:
  void OnShow() override {}
  void OnHide() override {}
  void OnInitialize() override;
  void OnCleanup() override { _listeners.Clear(); }

 private:
  EventSubscriptions _listeners;
};
