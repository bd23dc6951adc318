#pragma once

#include "app/widgets/UIWidget.h"
#include "foundation/events/EventData.h"
#include "foundation/events/GameEvent.h"
#include "platform/anim/Tween.h"
#include "platform/engine/Handle.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

class UISkeletonCardImage;

// The announcement of a cooperative wave, with its boss when it has one, for a second.
class UIBattleWaveNotification : public UIWidget {
 public:
  static constexpr float ShowSeconds = 1.0f;

  eng::Handle<eng::GameObject> bossRoot;
  eng::Handle<eng::Text> waveText;
  eng::Handle<eng::Text> bossNameText;
  eng::Handle<UISkeletonCardImage> bossImage;

  void OnWaveStarted(int wave, int boss);
  void OnViewChanged(const ViewChangeEventData& change);

 protected:
  void OnShow() override {}
  void OnHide() override {}
  void OnInitialize() override;
  void OnCleanup() override;
  void Update() override;

 private:
  eng::Sequence _sequence;
  EventSubscriptions _subscriptions;
};
