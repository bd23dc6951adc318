#pragma once

#include <memory>

#include "foundation/BattleTypes.h"
#include "foundation/events/BattleEventData.h"
#include "foundation/events/GameEvent.h"
#include "foundation/presentation/HpBarColorPalette.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class BattleContext;

// The hit points of the nexus on one side of the screen, flashing white on every hit.
class UINexusInfo : public eng::Component {
 public:
  static constexpr float SmoothTime = 0.1f;
  static constexpr float FlashSeconds = 0.1f;

  SideType side = SideType::Left;
  eng::Handle<eng::Text> hpText;
  eng::Handle<eng::Image> gauge;
  std::shared_ptr<const HpBarColorPalette> colorPalette;

  // null: the app's current context.
  void SetContext(BattleContext* context) { _context = context; }
  void OnDamaged(const DamagedEventData& data);
  // The running flash; 0 while none runs.
  int FlashTweenId() const { return _tweenId; }

 protected:
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }
  void Update() override;

 private:
  BattleContext* _context = nullptr;
  HpBarColorSet _colorSet;
  float _hpVel = 0.0f;
  int _tweenId = 0;
  int _shownHp = -1;  // what the label holds; -1 before the first
  EventSubscriptions _subscriptions;
};
