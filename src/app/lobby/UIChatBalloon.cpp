/*
 * Ties a balloon to its speaker, fills in name and message where those text elements exist, and
 * follows the avatar from the start.
 */
#include "app/lobby/UIChatBalloon.h"

#include "app/lobby/Avatar.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Text.h"

void UIChatBalloon::Initialize(Avatar& owner, const std::string& msg) {
  SetOwner(owner);
  if (eng::Text* name = nameText.Get()) name->SetText(owner.UserName());
  GetTransform().SetLocalScale(eng::Vector3::one);
  SetMsg(msg);
  Follow();
}

void UIChatBalloon::SetMsg(const std::string& msg) {
  if (eng::Text* text = msgText.Get()) text->SetText(msg);
}
