#pragma once

#include <string_view>
#include <vector>

#include "app/ui/UIPopup.h"
#include "foundation/core/Mail.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Handle.h"
#include "screens/mail/UIMailList.h"

// The mailbox: asks the server for the mails each time it opens, lists them, drops each one the
// server reports read, and claims them all at once.
class UIMailBoxPopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UIMailBoxPopup";

  eng::Handle<UIMailList> mailList;

  static UIMailBoxPopup& Show();

  void Initialize();
  void OnClickReadAll();

  static void RegisterTemplate();

 protected:
  void OnDestroy() override;

 private:
  void OnMailListReceived(const std::vector<Core::Mail>& mails);
  void OnMailReaded(const Core::Mail& mail);

  EventSubscriptions _listeners;
};
