#pragma once

#include <string>

#include "app/lobby/UIAvatarFollower.h"
#include "platform/engine/Handle.h"

namespace eng {
class CanvasGroup;
class Text;
}  // namespace eng

// A chat line over its sender's avatar, for the balloon's short life.
class UIChatBalloon final : public UIAvatarFollower {
 public:
  static constexpr eng::Vector3 BalloonOffset{0.0f, 1.8f, 0.0f};

  eng::Handle<eng::CanvasGroup> fadeGroup;
  eng::Handle<eng::Text> nameText;
  eng::Handle<eng::Text> msgText;

  eng::CanvasGroup* FadeGroup() const { return fadeGroup.Get(); }

  void Initialize(Avatar& owner, const std::string& msg);
  void SetMsg(const std::string& msg);

 protected:
  eng::Vector3 Offset() const override { return BalloonOffset; }
};
