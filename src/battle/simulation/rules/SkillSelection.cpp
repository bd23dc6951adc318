/*
 * Picks the skill a unit starts on a tick and turns that start into hit entities queued on the
 * command buffer. Both casting paths walk the owner's skill buffer in order, read the skill's
 * rules from the balance data and ask Targeting for a first target. UseActiveSkill lets
 * SelectSkill choose without writing anything, then spends the skill and holds the unit. UseSkill
 * chooses and spends in one loop and leaves the unit's own record alone.
 */
#include "battle/simulation/rules/SkillSelection.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "battle/simulation/BattleBalance.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/components/HitEventBufferElement.h"
#include "battle/simulation/components/SkillBufferData.h"
#include "battle/simulation/components/SkillHitComponent.h"
#include "battle/simulation/rules/RuleMath.h"
#include "battle/simulation/rules/Targeting.h"
#include "foundation/balance/SkillData.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/World.h"

// Returns a reference into the balance data or to the shared Null, so callers hold no copy of
// their own.
const SkillData& SkillSelection::FindSkillData(const BattleBalance& balance, int type, int skill) {
  if (const CardData* card = balance.FindCard(type)) {
    for (const SkillData& data : card->hero.skills) {
      if (data.id == skill) return data;
    }
  }
  return SkillData::Null;
}

int SkillSelection::TicksAfter(int tick, float seconds) const {
  return rule_math::Add(tick, Context().TimeToTick(seconds));
}

// Counts every summoned unit of this master, whichever skill brought it in, so skills with a cap
// share one count.
int SkillSelection::LivingSummonCount(ecs::Entity master) const {
  const ecs::World& world = World();
  int count = 0;
  for (ecs::Entity entity : System().UnitGroup().Entities()) {
    const ParameterComponent unit = world.Get<ParameterComponent>(entity);
    if (unit.summoned && unit.master == master) ++count;
  }
  return count;
}

int SkillSelection::SelectSkill(int tick, ecs::Entity entity, ParameterComponent& primaryTarget) {
  const ecs::World& world = World();
  const ParameterComponent parameter = world.Get<ParameterComponent>(entity);
  if (!world.HasBuffer<SkillBufferData>(parameter.owner)) return -1;
  const ecs::DynamicBuffer<SkillBufferData> skills = world.GetBuffer<SkillBufferData>(parameter.owner);

  // The buffer's order is the priority.
  for (int i = 0; i < skills.Length(); ++i) {
    const SkillBufferData element = skills[i];
    // The cooldown is the tick at which the skill is ready again, not a remaining time: a value of
    // 160 blocks tick 159 and lets tick 160 through.
    if (element.cooldown > tick) continue;
    const SkillData& skillData = FindSkillData(Balance(), parameter.type, element.type);
    if (skillData.usage != SkillUsage::Active) continue;
    // A cap of 0 means no limit. With a cap of 3 and three summons standing, the skill is passed
    // over and the next one gets its chance.
    if (skillData.maxSummonCount > 0 && LivingSummonCount(parameter.owner) >= skillData.maxSummonCount) continue;

    // The last argument makes enemies other than a nexus also pass the attacker's own attack test;
    // triggered skills search without it.
    if (std::optional<ParameterComponent> first =
            Targeting(System()).FirstTarget(parameter, parameter.position, skillData, true)) {
      primaryTarget = *first;
      return i;
    }
  }
  return -1;
}

bool SkillSelection::UseActiveSkill(int tick, ecs::Entity entity) {
  ecs::World& world = World();
  // A working copy, because the target search may reorder the stored records; it is written back
  // whole once the delays are set.
  ParameterComponent parameter = world.Get<ParameterComponent>(entity);
  if (parameter.unitType == UnitType::Nexus) return false;
  if (parameter.actionAvailableTick > tick) return false;

  ParameterComponent primaryTarget = ParameterComponent::Null;
  const int index = SelectSkill(tick, entity, primaryTarget);
  if (index < 0) return false;

  ecs::DynamicBuffer<SkillBufferData> skills = world.GetBuffer<SkillBufferData>(parameter.owner);
  SkillBufferData element = skills[index];
  const SkillData& skillData = FindSkillData(Balance(), parameter.type, element.type);
  // The cooldown runs from the start of the cast, not from its last hit.
  element.cooldown = TicksAfter(tick, skillData.cooldown);
  skills[index] = element;

  const CommonBalanceData& common = Balance().Common();
  parameter.actionAvailableTick = TicksAfter(tick, common.skillDelay);
  parameter.movableTick = TicksAfter(tick, common.moveDelay);
  world.Set(entity, parameter);

  // Chosen by the skill's place in the buffer, not by its id, so reordering the buffer changes
  // which hit moments apply.
  const HitEventType hitType = index == 0 ? HitEventType::Skill1 : HitEventType::Skill2;
  int hitNo = 0;
  if (world.HasBuffer<HitEventBufferElement>(parameter.owner)) {
    for (const HitEventBufferElement& hitEvent : world.GetBuffer<HitEventBufferElement>(parameter.owner)) {
      if (hitEvent.type != hitType) continue;
      const ecs::Entity hit = Commands().CreateEntity();
      // The hit keeps the target's position at the cast. For a first skill cast at tick 100,
      // events Skill1 at 5, Skill2 at 8 and Skill1 at 12 give hit 0 at tick 105 and hit 1 at 112.
      Commands().Add(hit, SkillHitComponent{parameter.owner, primaryTarget.position, skillData.id,
                                            rule_math::Add(tick, hitEvent.tick), hitNo});
      ++hitNo;
    }
  }
  // An animation without hit moments still casts: the skill is spent and the unit held, with no
  // hit to carry out.
  Events().skillStarted.Raise(SkillUseEventData{parameter.owner, skillData.id, element.animation});
  return true;
}

bool SkillSelection::UseSkill(int tick, const ParameterComponent& parameter, SkillUsage usage) {
  ecs::World& world = World();
  // Asked of every unit every tick: most have no such skill ready.
  const std::span<const SkillBufferData> ready = world.BufferView<SkillBufferData>(parameter.owner);
  if (std::none_of(ready.begin(), ready.end(), [&](const SkillBufferData& element) {
        return element.usage == usage && element.cooldown <= tick;
      })) {
    return false;
  }
  ecs::DynamicBuffer<SkillBufferData> skills = world.GetBuffer<SkillBufferData>(parameter.owner);

  for (int i = 0; i < skills.Length(); ++i) {
    SkillBufferData element = skills[i];
    if (element.usage != usage || element.cooldown > tick) continue;
    const SkillData& skillData = FindSkillData(Balance(), parameter.type, element.type);
    const std::optional<ParameterComponent> first =
        Targeting(System()).FirstTarget(parameter, parameter.position, skillData, false);
    // Without a target the cooldown stays unspent, so the skill can be tried again on the next
    // call.
    if (!first) continue;

    const Int3 primaryTargetPos = first->position;
    element.cooldown = TicksAfter(tick, skillData.cooldown);
    skills[i] = element;
    const ecs::Entity hit = Commands().CreateEntity();
    Commands().Add(hit, SkillHitComponent{parameter.owner, primaryTargetPos, skillData.id, rule_math::Add(tick, 1), 0});
    Events().skillStarted.Raise(SkillUseEventData{parameter.owner, skillData.id, -1});
    // One start per call: another ready skill of the same usage waits for a later call.
    return true;
  }
  return false;
}
