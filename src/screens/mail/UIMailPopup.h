#pragma once

#include <string_view>

#include "app/ui/UIPopup.h"
#include "foundation/core/Mail.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Text.h"
#include "screens/results/UIRewardList.h"

// One mail: sender, title, message, when it came, when it expires, its attachments, and the button
// that claims it.
class UIMailPopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UIMailPopup";

  eng::Handle<eng::Text> senderText;
  eng::Handle<eng::Text> titleText;
  eng::Handle<eng::Text> msgText;
  eng::Handle<eng::Text> receiveTimeText;
  eng::Handle<eng::Text> expireTimeText;
  eng::Handle<UIRewardList> attachmentList;

  static UIMailPopup& Show(const Core::Mail& mail);

  void Initialize(const Core::Mail& mail);
  const Core::Mail& Source() const { return _source; }

  // Closes first; what the claim grants arrives through the reward popup and mailReaded.
  void OnClickReceive();

  static void RegisterTemplate();

 private:
  Core::Mail _source;
};
