#pragma once

#include <memory>
#include <string>

#include "net/requests/ChangeAvatar.h"
#include "net/requests/ChangeName.h"
#include "net/requests/ChangeSelfIntroduction.h"
#include "net/requests/EnterMainView.h"
#include "net/requests/GetSeasonReward.h"
#include "net/requests/GetUserInfo.h"
#include "net/requests/ReportUser.h"
#include "net/requests/VerifyUserName.h"

// The GameClient builders of the profile, the main view's entry request and season rewards. A
// base of GameClient, so that a screen calls them on GameClient::Instance(); it keeps no state of
// its own. Each builder pushes its request and returns it for the caller's callbacks, also when the
// push dropped it (no open socket, not logged in): then no callback ever runs.
class GameClientProfile {
 public:
  std::shared_ptr<GameRequest::VerifyUserName> VerifyName(std::string newName);
  std::shared_ptr<GameRequest::ChangeAvatar> ChangeAvatar(int avatar);
  std::shared_ptr<GameRequest::ChangeName> ChangeName(std::string newName);
  std::shared_ptr<GameRequest::EnterMainView> EnterMainView();
  // The reward of the premium track when premium, else of the free one.
  std::shared_ptr<GameRequest::GetSeasonReward> GetSeasonRewardReq(int season, bool premium, int level);
  std::shared_ptr<GameRequest::GetUserInfo> GetUserInfo(std::string userId);
  std::shared_ptr<GameRequest::ChangeSelfIntroduction> ChangeSelfIntroduction(std::string msg);
  // reason: the reason's localization key; metaData: the chat line or the battle id reported.
  std::shared_ptr<GameRequest::ReportUser> ReportUser(std::string userId, std::string reason, std::string metaData);

 protected:
  GameClientProfile() = default;
  ~GameClientProfile() = default;
};
