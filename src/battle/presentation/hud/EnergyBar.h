#pragma once

#include <string_view>

#include "app/widgets/UIWidget.h"
#include "battle/simulation/ObservableValue.h"
#include "foundation/events/EventData.h"
#include "foundation/events/GameEvent.h"
#include "platform/anim/Tween.h"
#include "platform/engine/Handle.h"

namespace eng {
class Image;
class Text;
class Transform;
}  // namespace eng

class BattleContext;

// The controlled player's energy: a gauge of energy out of the most a player can hold, the amount,
// which jumps on every change, and the maximum.
class EnergyBar : public UIWidget {
 public:
  static constexpr std::string_view TemplateName = "Battle/EnergyBar";
  static constexpr float SmoothTime = 0.1f;

  eng::Handle<eng::Image> energyGauge;
  eng::Handle<eng::Text> amountText;
  eng::Handle<eng::Text> maxCostText;

  // The battle screen's entry point: the bar built under `parent` (the HUD) and bound to `context`
  // (null: the app's current one), which must outlive the battles it shows.
  static EnergyBar& Create(eng::Transform& parent, BattleContext* context = nullptr);
  static void RegisterTemplate();

  void SetContext(BattleContext* context) { _context = context; }
  BattleContext* Context() const;
  // Whether the bar follows a player's energy now.
  bool IsBound() const { return _energy != nullptr; }

  // Follows the energy of the controlled player from now on.
  void Refresh();
  void OnViewChanged(const ViewChangeEventData& change);
  void OnControlPlayerChanged(int playerNo);
  void OnEnergyChanged(int energy);

 protected:
  void OnShow() override;
  void OnHide() override { Unbind(); }
  void OnInitialize() override;
  void OnCleanup() override;
  void Update() override;

 private:
  void Unbind();

  BattleContext* _context = nullptr;
  ObservableValue<int>* _energy = nullptr;
  EventSubscription _energyListener;
  bool _binding = false;
  float _gaugeVel = 0.0f;
  int _shownAmount = -1;  // the amount the label holds; -1 before the first
  eng::Tween _punch;
  EventSubscriptions _subscriptions;
};
