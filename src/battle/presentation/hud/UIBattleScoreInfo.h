#pragma once

#include "foundation/events/GameEvent.h"
#include "platform/anim/Tween.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace eng {
class Text;
}  // namespace eng

class BattleContext;

// The cooperative score, counting up to every new score.
class UIBattleScoreInfo : public eng::Component {
 public:
  static constexpr float CountDuration = 1.0f;

  eng::Handle<eng::Text> scoreText;

  // null: the app's current context.
  void SetContext(BattleContext* context) { _context = context; }
  void OnScoreChanged(int score);

 protected:
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }

 private:
  BattleContext* _context = nullptr;
  eng::Tween _counter;
  EventSubscriptions _subscriptions;
};
