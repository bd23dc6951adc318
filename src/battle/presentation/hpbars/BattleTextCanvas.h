#pragma once

#include <string>

#include "battle/presentation/hpbars/BattleTextSettings.h"
#include "foundation/events/BattleEventData.h"
#include "foundation/events/GameEvent.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/Component.h"

class BattleContext;

// Where the floating battle texts show: it turns the battle's damage, heal, status-effect and
// immunity events into texts over the units, nexuses included.
class BattleTextCanvas final : public eng::Component {
 public:
  // The battle whose units the events name; null: the app's current one.
  void SetContext(BattleContext* context) { _context = context; }
  BattleContext* Context() const;

  void OnDamaged(const DamagedEventData& data);
  void OnHealed(const HealEventData& data);
  void OnStatusEffectAdded(const StatusEffectEventData& data);
  void OnImmuned(const EntityEventData& data);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Show(ecs::Entity entity, BattleTextType type, const std::string& text);

  BattleContext* _context = nullptr;
  EventSubscriptions _subscriptions;
};
