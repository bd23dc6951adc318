#pragma once

namespace eng {
class Transform;
}  // namespace eng

class BattleContext;
class UIBattleEventNotification;
class UIBattleWaveNotification;
class UIBattleWidget;

// The battle HUD beside the hand and the energy bar: the set of the cooperative battle and the set
// of the others, each in its container, and the countdown and wave announcements above them.
class BattleHud {
 public:
  struct Parts {
    UIBattleWidget* coopSet = nullptr;
    UIBattleWidget* otherSet = nullptr;
    UIBattleEventNotification* countdown = nullptr;
    UIBattleWaveNotification* waveNotification = nullptr;
  };

  // Builds it all under parent (the widgets' HUD), bound to context (null: the app's current one).
  // The widgets wait for the widget manager, or the caller, to initialize them.
  static Parts Create(eng::Transform& parent, BattleContext* context = nullptr);
};
