/*
 * Turns battle events into floating texts. Awake subscribes to the event bus, each handler picks a
 * text type and a string, and Show finds the unit's character, takes a text from the pool and
 * starts it. The handlers capture this object, so OnDestroy drops the subscriptions before it goes
 * away.
 */
#include "battle/presentation/hpbars/BattleTextCanvas.h"

#include "battle/presentation/Character.h"
#include "battle/presentation/ListenerGuard.h"
#include "battle/presentation/hpbars/BattleText.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/StatusEffectExtensions.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/LocalizationUtils.h"
#include "foundation/singletons/ObjectPool.h"
#include "platform/ecs/World.h"
#include "platform/engine/Transform.h"

// A context set by hand wins; otherwise the current one is looked up at each call and not stored,
// so a change of battle is picked up. Null means there is no battle.
BattleContext* BattleTextCanvas::Context() const {
  if (_context != nullptr) return _context;
  return BattleContext::HasCurrent() ? &BattleContext::Current() : nullptr;
}

void BattleTextCanvas::Awake() {
  EventBus& bus = EventBus::Instance();
  _subscriptions.Add(bus.damaged.Subscribe([this](const DamagedEventData& data) {
    GuardListener("BattleTextCanvas.OnDamaged", [&] { OnDamaged(data); });
  }));
  _subscriptions.Add(bus.healed.Subscribe([this](const HealEventData& data) {
    GuardListener("BattleTextCanvas.OnHealed", [&] { OnHealed(data); });
  }));
  _subscriptions.Add(bus.statusEffectAdded.Subscribe([this](const StatusEffectEventData& data) {
    GuardListener("BattleTextCanvas.OnStatusEffectAdded", [&] { OnStatusEffectAdded(data); });
  }));
  _subscriptions.Add(bus.immuned.Subscribe([this](const EntityEventData& data) {
    GuardListener("BattleTextCanvas.OnImmuned", [&] { OnImmuned(data); });
  }));
}

void BattleTextCanvas::OnDestroy() { _subscriptions.Clear(); }

// A positive amount shows the number alone and ignores the evade and block flags. Without damage
// each flag gives its own text, so a hit with both shows two, and one with neither shows nothing.
// A nonzero skill selects the skill style.
void BattleTextCanvas::OnDamaged(const DamagedEventData& data) {
  if (data.amt > 0) {
    Show(data.target, data.skill != 0 ? BattleTextType::SkillDamage : BattleTextType::Damage, std::to_string(data.amt));
    return;
  }
  if (data.isEvade) Show(data.target, BattleTextType::Buff, LocalizationUtils::Format("BATTLE_TEXT_EVADE"));
  if (data.isBlock) Show(data.target, BattleTextType::Buff, LocalizationUtils::Format("BATTLE_TEXT_BLOCK"));
}

void BattleTextCanvas::OnHealed(const HealEventData& data) {
  Show(data.target, BattleTextType::Heal, std::to_string(data.amt));
}

// Whatever does not count as a debuff is shown in the buff style.
void BattleTextCanvas::OnStatusEffectAdded(const StatusEffectEventData& data) {
  const BattleTextType type = StatusEffectExtensions::IsDebuff(data.data.type) ? BattleTextType::Debuff : BattleTextType::Buff;
  Show(data.entity, type, LocalizationUtils::MakeStatusEffect(data.data.type));
}

void BattleTextCanvas::OnImmuned(const EntityEventData& data) {
  Show(data.entity, BattleTextType::Immune, LocalizationUtils::Format("BATTLE_TEXT_IMMUNE"));
}

// Goes from the entity to its character and then to a pooled text. If a link is missing, be it the
// battle, the entity, the character or the pool, the text is dropped silently, since it is only
// decoration and the battle does not depend on it.
void BattleTextCanvas::Show(ecs::Entity entity, BattleTextType type, const std::string& text) {
  BattleContext* context = Context();
  if (context == nullptr) return;
  ecs::World& world = context->EntityWorld();
  // A unit already gone from the world has nothing to show the text over.
  if (!world.Exists(entity) || !world.Has<ParameterComponent>(entity)) return;
  const std::shared_ptr<CharacterRef> ref = world.FindManaged<CharacterRef>(entity);
  Character* character = ref ? ref->Get() : nullptr;
  if (character == nullptr) return;
  ObjectPool<BattleText>* pool = ObjectPool<BattleText>::Instance();
  BattleText* shown = pool != nullptr ? pool->Spawn() : nullptr;
  if (shown == nullptr) return;
  // The parent is set first because Initialize then writes position and scale, which have to hold
  // under the new parent.
  shown->GetTransform().SetParent(&GetTransform(), true);
  shown->Initialize(type, world.Get<ParameterComponent>(entity).side, character, text);
}
