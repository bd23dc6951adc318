/*
 * Builds the requests for names, avatar, introduction, user info, reports, the main view and
 * season rewards. Each method fills a message, wraps it in its request class and returns what
 * GameClientRequests::Pushed gives back. Sending changes nothing in the session: for the avatar,
 * name and introduction, the matching HandleSuccess stores the value found in the answer, not the
 * argument passed here.
 */
#include "net/builders/GameClientProfile.h"

#include <utility>

#include "foundation/core/SeasonRewardRecord.h"
#include "net/GameClientRequests.h"

// Carries the same single field as ChangeName but in a message of its own, so verifying a name
// does not also request the change.
std::shared_ptr<GameRequest::VerifyUserName> GameClientProfile::VerifyName(std::string newName) {
  Protocol::VerifyUserNameReq request;
  request.set_name(std::move(newName));
  return GameClientRequests::Pushed(std::make_shared<GameRequest::VerifyUserName>(request));
}

std::shared_ptr<GameRequest::ChangeAvatar> GameClientProfile::ChangeAvatar(int avatar) {
  Protocol::ChangeAvatarReq request;
  request.set_avatar(avatar);
  return GameClientRequests::Pushed(std::make_shared<GameRequest::ChangeAvatar>(request));
}

std::shared_ptr<GameRequest::ChangeName> GameClientProfile::ChangeName(std::string newName) {
  Protocol::ChangeNameReq request;
  request.set_name(std::move(newName));
  return GameClientRequests::Pushed(std::make_shared<GameRequest::ChangeName>(request));
}

std::shared_ptr<GameRequest::EnterMainView> GameClientProfile::EnterMainView() {
  return GameClientRequests::Pushed(std::make_shared<GameRequest::EnterMainView>(Protocol::EnterMainViewReq()));
}

std::shared_ptr<GameRequest::GetSeasonReward> GameClientProfile::GetSeasonRewardReq(int season, bool premium,
                                                                                    int level) {
  Protocol::GetSeasonRewardReq request;
  request.set_season(season);
  // The track travels as a plain integer, and a scoped enum does not convert by itself, hence the
  // cast. With premium true the value of SeasonRewardCategory::Premium is sent, otherwise that of
  // Free, so renumbering the enum would change what goes out.
  request.set_category(static_cast<int>(premium ? SeasonRewardCategory::Premium : SeasonRewardCategory::Free));
  request.set_level(level);
  return GameClientRequests::Pushed(std::make_shared<GameRequest::GetSeasonReward>(request));
}

std::shared_ptr<GameRequest::GetUserInfo> GameClientProfile::GetUserInfo(std::string userId) {
  Protocol::GetUserInfoReq request;
  request.set_userid(std::move(userId));
  return GameClientRequests::Pushed(std::make_shared<GameRequest::GetUserInfo>(request));
}

std::shared_ptr<GameRequest::ChangeSelfIntroduction> GameClientProfile::ChangeSelfIntroduction(std::string msg) {
  Protocol::ChangeSelfIntroductionReq request;
  request.set_msg(std::move(msg));
  return GameClientRequests::Pushed(std::make_shared<GameRequest::ChangeSelfIntroduction>(request));
}

// All three parameters are strings, so a wrong order compiles without complaint; keep to user,
// reason, metadata.
std::shared_ptr<GameRequest::ReportUser> GameClientProfile::ReportUser(std::string userId, std::string reason,
                                                                       std::string metaData) {
  Protocol::ReportUserReq request;
  request.set_userid(std::move(userId));
  request.set_reason(std::move(reason));
  request.set_metadata(std::move(metaData));
  return GameClientRequests::Pushed(std::make_shared<GameRequest::ReportUser>(request));
}
