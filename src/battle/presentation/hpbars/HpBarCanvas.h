#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/events/BattleEventData.h"
#include "foundation/events/EventData.h"
#include "foundation/events/GameEvent.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Template.h"

class BattleContext;
class HpBar;
namespace ecs {
class World;
}  // namespace ecs

// The world-space canvas holding every unit's HP bar. Bars are pooled per template and never
// destroyed during a battle; a view change destroys them all, so none lives into the next battle.
class HpBarCanvas final : public eng::Component {
 public:
  static constexpr std::string_view SmallTemplateName = "Battle/HpBarSmall";
  static constexpr std::string_view MediumTemplateName = "Battle/HpBarMedium";
  static constexpr std::string_view LargeTemplateName = "Battle/HpBarLarge";

  std::shared_ptr<const eng::Template> smallTemplate;
  std::shared_ptr<const eng::Template> mediumTemplate;
  std::shared_ptr<const eng::Template> largeTemplate;

  // The placeholder bars, built in code; registered once.
  static void RegisterTemplates();

  // The battle whose units get bars; null: the app's current one.
  void SetContext(BattleContext* context) { _context = context; }
  BattleContext* Context() const;

  void OnUnitSpawned(const EntityEventData& data);
  void Return(HpBar& bar);
  void OnViewChanged(const ViewChangeEventData& change);

  // The bars refreshed every frame, in hand-out order.
  std::vector<HpBar*> Bars() const;
  std::size_t IdleCount(std::string_view templateName) const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  const eng::Template* ChooseTemplate(ecs::World& world, ecs::Entity entity) const;

  std::map<std::string, std::vector<eng::Handle<eng::GameObject>>, std::less<>> _pools;
  std::vector<eng::Handle<HpBar>> _hpBars;
  BattleContext* _context = nullptr;
  EventSubscriptions _subscriptions;
};
