#pragma once

#include <string>
#include <string_view>

#include "app/ui/UIPopup.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Text.h"

// The invited player's answer to a custom battle: accept or reject. Either answer closes it; a
// tap on the background closes it without answering.
class UICustomGameInviteAcceptPopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UICustomGameInviteAcceptPopup";

  eng::Handle<eng::Text> msgText;

  // userName: the inviting player's name.
  static UICustomGameInviteAcceptPopup& Show(const std::string& battleId, const std::string& userName);
  void Initialize(const std::string& battleId, const std::string& userName);

  void OnClickAccept();
  void OnClickReject();

  const std::string& BattleId() const { return _battleId; }

  static void RegisterTemplate();

 private:
  template <class Request>
  void Answer(std::shared_ptr<Request> request);

  std::string _battleId;
};
