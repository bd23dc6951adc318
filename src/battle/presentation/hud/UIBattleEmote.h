#pragma once

#include "app/resources/ResourceLoader.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace eng {
class CanvasGroup;
class Image;
}  // namespace eng

// The bubble of an emote a player sent: pops up, stays a second, fades out. A new emote restarts it.
class UIBattleEmote : public eng::Component {
 public:
  static constexpr float PunchSeconds = 0.2f;
  static constexpr float HoldSeconds = 1.0f;
  static constexpr float FadeSeconds = 0.5f;

  eng::Handle<eng::Image> emoteImage;
  eng::Handle<eng::CanvasGroup> group;

  void Show(int type);
  int SequenceId() const { return _seqId; }

 private:
  int _seqId = 0;
  ResourceLoader::RequestPtr _request;
};
