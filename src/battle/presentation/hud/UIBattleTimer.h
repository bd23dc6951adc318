#pragma once

#include <string>

#include "foundation/events/GameEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

class BattleContext;

// The battle clock: the time played until fever time, then the whole seconds left.
class UIBattleTimer : public eng::Component {
 public:
  eng::Handle<eng::Text> timeText;
  eng::Handle<eng::GameObject> feverStateObj;

  // null: the app's current context.
  void SetContext(BattleContext* context) { _context = context; }

  void OnTickIncreased(int tick);
  void OnFeverStarted();

  // What the clock shows at `tick` of a battle whose rules run `tickPerSecond`.
  static std::string ElapsedText(int tick, int tickPerSecond);
  static std::string RemainingText(int ticksLeft, int tickPerSecond);

 protected:
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }

 private:
  BattleContext* _context = nullptr;
  EventSubscriptions _subscriptions;
};
