#pragma once

#include "app/widgets/UITabContext.h"
#include "platform/engine/Handle.h"
#include "platform/ui/InputField.h"

// The page that invites a player by name; the server judges the name, and its answer tells.
class UIFriendPopupContextSendInvitiation : public UITabContext {
 public:
  eng::Handle<eng::InputField> targetNameInput;

  void OnClickSend();

 protected:
  void OnRefresh() override {}
};
