#pragma once

#include "foundation/events/EventData.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace eng {
class Text;
}  // namespace eng

class BattleContext;

// The cooperative wave counter: the wave now out of the waves there are.
class UIWaveInfo : public eng::Component {
 public:
  // The label's font, shrunk to the smallest for a count its box cannot hold.
  static constexpr float Font = 36.0f;
  static constexpr float SmallestFont = 24.0f;

  eng::Handle<eng::Text> waveText;

  // null: the app's current context.
  void SetContext(BattleContext* context) { _context = context; }
  void Invalidate();
  void OnWaveStarted(const WaveStartEventData& data);

 protected:
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }

 private:
  BattleContext* _context = nullptr;
  EventSubscriptions _subscriptions;
};
