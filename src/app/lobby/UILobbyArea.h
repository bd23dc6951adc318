#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include "app/widgets/UIWidget.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Subscription.h"
#include "platform/math/Vector2.h"
#include "platform/ui/EventHandlers.h"

class Avatar;
struct AvatarChatEventData;
struct AvatarEmoteEventData;
struct ViewChangeEventData;

namespace eng {
class CanvasGroup;
class GameObject;
class Template;
}  // namespace eng

// The touch surface over the lobby, shown with the main view: a touch on the walking ground sets
// the own avatar's target, and the avatars' name tags and balloons live under it. Chat balloons
// come one per 0.1 s, in arrival order; emotes show at once.
class UILobbyArea final : public UIWidget, public eng::IPointerClickHandler {
 public:
  static constexpr double ChatQueuePeriod = 0.1;   // seconds between two new chat balloons
  static constexpr double TouchFxSeconds = 1.0;    // how long the touch effect shows
  static constexpr float BalloonPunch = 0.2f;
  static constexpr float BalloonPunchSeconds = 0.2f;
  static constexpr float BalloonStaySeconds = 1.0f;
  static constexpr float BalloonFadeSeconds = 0.5f;

  std::shared_ptr<eng::Template> avatarNameTemplate;
  std::shared_ptr<eng::Template> chatBalloonTemplate;
  std::shared_ptr<eng::Template> emoteTemplate;

  std::size_t QueuedChats() const { return _chatEventQueue.size(); }

  void OnPointerClick(eng::PointerEventData& data) override;
  // A touch at that screen point.
  void Touch(eng::Vector2 screen);

 protected:
  void OnShow() override;
  void OnHide() override;
  void OnInitialize() override;
  void OnCleanup() override;

 private:
  struct QueuedChat {
    eng::Handle<Avatar> avatar;
    std::string msg;
  };

  void OnViewChanged(const ViewChangeEventData& change);
  void OnAvatarCreated(Avatar& avatar);
  void OnAvatarSaid(const AvatarChatEventData& chat);
  void OnAvatarEmoteUsed(const AvatarEmoteEventData& emote);
  void ProcessChatQueue();
  // Punches the balloon in, holds it, fades it out and destroys it.
  static void PlayBalloon(eng::GameObject& balloon, eng::CanvasGroup* fadeGroup);

  eng::Subscription _chatQueueProcessor;
  std::deque<QueuedChat> _chatEventQueue;
  EventSubscriptions _events;
};
