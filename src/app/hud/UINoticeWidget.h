#pragma once

#include "app/widgets/UIWidget.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Text.h"

// The server's first notice, shown while there is one.
class UINoticeWidget : public UIWidget {
 public:
  eng::Handle<eng::Text> text;

  void Refresh();

 protected:
  void OnShow() override;
  void OnHide() override {}
  void OnInitialize() override;
  void OnCleanup() override { _listeners.Clear(); }

 private:
  EventSubscriptions _listeners;
};
