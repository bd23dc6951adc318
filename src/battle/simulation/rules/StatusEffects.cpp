#include "battle/simulation/rules/StatusEffects.h"

#include <cstdint>
#include <vector>

#include "battle/simulation/BattleBalance.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleUtils.h"
#include "battle/simulation/StatusEffectExtensions.h"
#include "battle/simulation/components/GlobalStatusEffectComponent.h"
#include "battle/simulation/components/HealComponent.h"
#include "battle/simulation/components/PostStatusEffectComponent.h"
#include "battle/simulation/components/ReshapeAbilityComponent.h"
#include "battle/simulation/components/SpawnerComponent.h"
#include "battle/simulation/components/UnitTags.h"
#include "battle/simulation/rules/RuleMath.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/World.h"

namespace {

template <class T>
void Schedule(ecs::CommandBuffer& commands, const T& task) {
  commands.Add(commands.CreateEntity(), task);
}

}  // namespace

void StatusEffects::AddStatusEffect(int tick, const ParameterComponent& invoker, const ParameterComponent& target,
                                    const StatusEffectData& statusEffect, bool stackable) {
  const StatusEffectType type = statusEffect.type;
  if (target.unitType == UnitType::Nexus) return;
  if (StatusEffectExtensions::IsCC(type) && target.ccImmune) return;
  // Drawn before the refusals below, as the presentation's ids count every attempt.
  const int id = Context().GenerateStatusEffectId();

  ecs::World& world = World();
  if (!world.HasBuffer<StatusEffectData>(target.owner)) return;
  auto effects = world.GetBuffer<StatusEffectData>(target.owner);
  if (StatusEffectExtensions::IsDebuff(type) &&
      StatusEffectExtensions::HasEffect(effects, {StatusEffectType::Invincible})) {
    Events().immuned.Raise(EntityEventData{target.owner});
    return;
  }

  const int lifetime = Context().TimeToTick(statusEffect.keepTime);
  switch (type) {
    case StatusEffectType::Stun:
    case StatusEffectType::Sleep:
    case StatusEffectType::Bubble:
      StatusEffectExtensions::RemoveEffect(
          effects, {StatusEffectType::Stun, StatusEffectType::Sleep, StatusEffectType::Bubble});
      break;
    case StatusEffectType::Confuse:
      for (StatusEffectData& confuse : effects) {
        if (confuse.type != StatusEffectType::Confuse) continue;
        confuse.elapsed = 0;
        confuse.tick = lifetime;
        const StatusEffectData refreshed = confuse;
        Events().statusEffectAdded.Raise(StatusEffectEventData{target.owner, refreshed});
        return;
      }
      break;
    default:
      if (!stackable) StatusEffectExtensions::RemoveEffect(effects, {type});
      break;
  }

  if (StatusEffectExtensions::IsStatusEffectAlreadyFull(effects, type, statusEffect.maxStackCount)) {
    if (type == StatusEffectType::ReshapeAbility) Transform(tick, target, statusEffect);
    return;
  }

  StatusEffectData added = statusEffect;
  added.id = id;
  added.tick = lifetime;
  effects.Add(added);
  Events().statusEffectAdded.Raise(StatusEffectEventData{target.owner, added});

  ecs::CommandBuffer& commands = Commands();
  const int next = rule_math::Add(tick, 1);
  if (type == StatusEffectType::ReshapeAbility) {
    const StatusEffectData::ReshapeAbilityData& reshape = statusEffect.reshapeAbility;
    // The reshape stage runs before the heal stage, so the heal sees the raised maximum.
    Schedule(commands, ReshapeAbilityComponent{target.owner, reshape.incScale, reshape.incHp, reshape.incAttack});
    Schedule(commands, HealComponent{ecs::Entity::Null, target.owner, 0, reshape.recoveryRate, next});
  } else if (type == StatusEffectType::Temptation && !target.notBeTempted) {
    Schedule(commands,
             PostStatusEffectComponent{next, target.owner, PostStatusEffectComponent::Type::TeamChange, invoker.team});
  }
}

// The unit's new form comes into play in the next tick where the old one stood when the effect
// was given, with the hit points it had then and a heal on top: a push or a hit that the same cast
// made meanwhile does not move or weaken the new form.
void StatusEffects::Transform(int tick, const ParameterComponent& target, const StatusEffectData& statusEffect) {
  const StatusEffectData::ReshapeAbilityData& reshape = statusEffect.reshapeAbility;
  const CardData* card = Balance().FindCard(reshape.transformType);
  // A form the balance data does not know would fail the spawner stage and end the battle.
  if (!card || card->category != CardCategory::Hero) return;

  const int heal = rule_math::Truncate(reshape.recoveryRate * static_cast<float>(card->hero.GetHp(target.level)));
  Events().healed.Raise(HealEventData{ecs::Entity::Null, target.owner, heal, 0});

  SpawnerComponent spawner;
  spawner.tick = rule_math::Add(tick, 1);
  spawner.playerNo = target.playerNo;
  spawner.id = target.id;
  spawner.cardType = reshape.transformType;
  spawner.level = target.level;
  spawner.count = 1;
  spawner.number = 0;
  spawner.summoned = true;
  spawner.useSkill = true;
  spawner.useCustomPos = true;
  spawner.customPos = target.position;
  spawner.fixedHp = rule_math::Add(target.hp, heal);
  Schedule(Commands(), spawner);

  ParameterComponent old = target;
  old.transformed = true;
  old.hp = 0;
  ecs::World& world = World();
  world.Set(old.owner, old);
  // Dead like any other fallen unit: no splash is spent on it and no cap counts it.
  world.Add(old.owner, DeadTag{});
}

void StatusEffects::UpdateStatusEffect(int tick, ecs::Entity entity) {
  ecs::World& world = World();
  // Most units carry no effect: a look at the elements costs less than a handle to the buffer.
  if (world.BufferView<StatusEffectData>(entity).empty()) return;
  auto effects = world.GetBuffer<StatusEffectData>(entity);
  const int maxHp = world.Get<ParameterComponent>(entity).maxHp;
  const int tickPerSecond = Balance().TickPerSecond();
  const int next = rule_math::Add(tick, 1);
  ecs::CommandBuffer& commands = Commands();

  // Raised once the buffer is settled, so a listener never sees it half aged.
  std::vector<StatusEffectData> removed;
  for (int i = effects.Length() - 1; i >= 0; --i) {
    StatusEffectData& effect = effects[i];
    const int elapsed = static_cast<int>(static_cast<std::uint32_t>(effect.elapsed) + 1u);
    if (effect.tick >= 1 && elapsed >= effect.tick) {
      StatusEffectData gone = effect;
      gone.elapsed = elapsed;
      effects.RemoveAt(i);
      if (gone.type == StatusEffectType::Sleep) {
        Schedule(commands, GlobalStatusEffectComponent{entity, StatusEffectType::Stun, gone.value2, next});
      }
      removed.push_back(gone);
      continue;
    }
    effect.elapsed = elapsed;
    if (effect.type == StatusEffectType::Sleep && tickPerSecond > 0 && elapsed % tickPerSecond == 0) {
      const int amount = BattleUtils::Round(effect.value * static_cast<float>(maxHp));
      Schedule(commands, HealComponent{entity, entity, amount, 0.0f, next});
    }
  }
  for (const StatusEffectData& gone : removed) {
    Events().statusEffectRemoved.Raise(StatusEffectEventData{entity, gone});
  }
}
