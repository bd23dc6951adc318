#pragma once

#include <string>

#include "app/lobby/ChatLog.h"
#include "screens/profile/ProfileWorld.h"
#include "screens/social/SocialScreens.h"

// The player popups' world with the chat and friend popups and the app's chat log, in the lobby
// "Lobby-3".
class SocialWorld : public ProfileWorld {
 protected:
  SocialWorld() {
    ChatLog::RegisterDataAsset();
    ChatLog::Require().Clear();
    SocialScreens::RegisterTemplates();
    session().SetLobby("Lobby-3");
    harness().Step();
  }
  ~SocialWorld() override {
    if (ChatLog* log = ChatLog::Instance()) log->Clear();
  }

  static Protocol::ChatNotify Chat(const std::string& id, const std::string& name, const std::string& msg,
                                   int rank = 0) {
    Protocol::ChatNotify notify;
    auto& log = *notify.mutable_log();
    log.set_id(id);
    log.set_name(name);
    log.set_msg(msg);
    log.set_rank(rank);
    log.set_avatar(Knight);
    return notify;
  }
};
