#pragma once

#include <string>
#include <vector>

#include "app/widgets/UIWidget.h"
#include "foundation/events/EventData.h"
#include "foundation/events/GameEvent.h"
#include "platform/anim/Tween.h"
#include "platform/engine/Handle.h"

namespace eng {
class CanvasGroup;
class Text;
}  // namespace eng

class BattleContext;

// The notices of the seconds left before a timed battle ends: once at 60, then once at 30.
class UIBattleEventNotification : public UIWidget {
 public:
  static constexpr const char* CountdownKey = "CONTEXT_BATTLE_END_COUNTDOWN";
  static constexpr float FadeSeconds = 0.5f;
  static constexpr float HoldSeconds = 2.0f;

  eng::Handle<eng::Text> remainTimeText;

  // null: the app's current context.
  void SetContext(BattleContext* context) { _context = context; }

  void OnTickIncreased(int tick);
  void Notify(const std::string& message);
  void OnViewChanged(const ViewChangeEventData& change);
  // The seconds still to announce, the next one last.
  const std::vector<int>& Pending() const { return _remainTimeNotifications; }

 protected:
  void OnShow() override {}
  void OnHide() override {}
  void OnInitialize() override;
  void OnCleanup() override;

 private:
  void Reset();

  BattleContext* _context = nullptr;
  std::vector<int> _remainTimeNotifications;
  eng::Handle<eng::CanvasGroup> _group;
  eng::Sequence _sequence;
  EventSubscriptions _subscriptions;
};
