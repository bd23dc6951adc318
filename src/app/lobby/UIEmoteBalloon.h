#pragma once

#include "app/lobby/UIAvatarFollower.h"
#include "platform/engine/Handle.h"

namespace eng {
class CanvasGroup;
class Image;
}  // namespace eng

// An emote's picture over its sender's avatar, for the balloon's short life.
class UIEmoteBalloon final : public UIAvatarFollower {
 public:
  static constexpr eng::Vector3 BalloonOffset{0.0f, 2.5f, 0.0f};

  eng::Handle<eng::Image> image;
  eng::Handle<eng::CanvasGroup> fadeGroup;

  eng::CanvasGroup* FadeGroup() const { return fadeGroup.Get(); }

  // The picture arrives when the loader has it, if the balloon is still there.
  void Initialize(Avatar& owner, int type);

 protected:
  eng::Vector3 Offset() const override { return BalloonOffset; }
};
