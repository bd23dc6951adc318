#pragma once

#include <string>

#include "app/lobby/UIAvatarFollower.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Handle.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace Protocol {
class AvatarNameChangeNotify;
}  // namespace Protocol

// The name and rank over an avatar; the own avatar's name in cyan.
class UIAvatarNameTag final : public UIAvatarFollower {
 public:
  static constexpr std::string_view OutsideRankKey = "CONTEXT_OUTSIDE_RANK";
  static constexpr std::string_view RankTextKey = "CONTEXT_RANK_TEXT";

  eng::Handle<eng::Image> rankIcon;
  eng::Handle<eng::Text> rankText;
  eng::Handle<eng::Text> nameText;
  eng::Vector3 offset{0.0f, -0.1f, 0.0f};  // just under the feet

  // Follows the avatar and, from now on, its name and the own rank.
  void Initialize(Avatar& body);
  void Refresh();

 protected:
  void OnDestroy() override;
  eng::Vector3 Offset() const override { return offset; }

 private:
  void OnAvatarNameChanged(const Protocol::AvatarNameChangeNotify& change);
  void OnMyRankChanged();

  std::string _name;
  EventSubscriptions _events;
};
