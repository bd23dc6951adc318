/*
 * Builds each unit as one entity: the view object is attached first, then the empty buffers, then
 * a ParameterComponent filled as a local from card, spawner and settings. The lookups that throw
 * on a missing card or timing run before CreateEntity, so such a failure leaves no half-built
 * entity behind. The buffers must precede CreateSkills, which fetches the skill buffer instead of
 * adding it. A hero ends with its placement handed to the views; a nexus ends with its hp stored
 * in Battle and unitSpawned raised.
 */
#include "battle/simulation/bootstrap/UnitBootstrap.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleLookups.h"
#include "battle/simulation/BattleUtils.h"
#include "battle/simulation/BattleWorld.h"
#include "battle/simulation/bootstrap/UnitViews.h"
#include "battle/simulation/components/HitEventBufferElement.h"
#include "battle/simulation/components/HitTargetData.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/ReviveComponent.h"
#include "battle/simulation/components/SkillBufferData.h"
#include "battle/simulation/components/SkillMoveBufferData.h"
#include "battle/simulation/components/SkillMoveDamageTargetData.h"
#include "battle/simulation/components/UnitTags.h"
#include "platform/ecs/World.h"

namespace {

// A ratio above 0 scales a value, cut towards zero.
int Scaled(int value, float ratio) {
  // 101 at ratio 0.5 gives 50. A ratio of 0 or below counts as unset and returns the value as it
  // is, so a ratio cannot bring a stat to 0 by being 0.
  return ratio > 0.0f ? static_cast<int>(static_cast<float>(value) * ratio) : value;
}

}  // namespace

const UnitTiming& UnitBootstrap::RequireTiming(const BattleWorld& battleWorld, std::string_view key) {
  const UnitTiming* timing = battleWorld.Data().units.Find(key);
  if (!timing) throw std::runtime_error("no unit timing for " + std::string(key));
  return *timing;
}

void UnitBootstrap::CreateCommonBuffers(ecs::World& world, ecs::Entity entity) {
  // Confusion and stealth are looked up in this buffer by ParameterComponent, through the record's
  // owner.
  world.AddBuffer<StatusEffectData>(entity);
  world.AddBuffer<SkillBufferData>(entity);
  world.AddBuffer<SkillMoveBufferData>(entity);
  world.AddBuffer<SkillMoveDamageTargetData>(entity);
  world.AddBuffer<HitTargetData>(entity);
}

ecs::Entity UnitBootstrap::CreateHero(BattleWorld& battleWorld, int tick, const PlayerComponent& player,
                                      const SpawnerComponent& spawner, const Lane& lane) {
  BattleContext& context = battleWorld.Context();
  ecs::World& world = context.EntityWorld();
  const Battle& battle = context.GetBattle();
  const CardData* card = context.Balance().FindCard(spawner.cardType);
  if (!card) throw std::runtime_error("invalid card type. " + std::to_string(spawner.cardType));
  const UnitTiming& timing = RequireTiming(battleWorld, card->key);
  const HeroData& hero = card->hero;

  const ecs::Entity entity = world.CreateEntity();
  battleWorld.Views().AttachCharacter(world, entity, card->type);
  CreateCommonBuffers(world, entity);

  // Fields not assigned below, such as shield and target, keep the defaults of the record.
  ParameterComponent unit;
  unit.owner = entity;
  unit.teamEnt = player.teamEntity;
  unit.master = spawner.master;
  unit.playerNo = player.playerNo;
  unit.side = battle.GetSide(player.team);
  unit.unitType = UnitType::Hero;
  unit.targetingFilter = card->targetingFilter;
  unit.id = spawner.id;
  unit.number = spawner.number;
  unit.type = card->type;
  unit.level = spawner.level;
  unit.maxHp = Scaled(hero.GetHp(spawner.level), spawner.hpRatio);
  // A fixedHp of 1 or more is the starting hp, capped at the scaled maximum: with maxHp 800, 300
  // starts at 300 and 1000 starts at 800. With 0 or less the unit starts full.
  unit.hp = spawner.fixedHp >= 1 ? std::min(spawner.fixedHp, unit.maxHp) : unit.maxHp;
  unit.attack = Scaled(hero.GetAttack(spawner.level), spawner.atkRatio);
  unit.defense = hero.defense;
  unit.team = player.team;
  // Both branches yield world units; customPos is kept in simulation units and has to be converted
  // first.
  const eng::Vector3 spawn = spawner.useCustomPos ? BattleUtils::ToWorld(spawner.customPos)
                                                  : battleWorld.Settings().GetSpawnPosition(unit.side, hero.spawnLocation);
  // The lane's depth replaces y in either case, so even a custom position is moved onto the lane.
  unit.position = BattleUtils::ToSimulation(eng::Vector3(spawn.x, lane.depth, spawn.z));
  unit.orgDirection = unit.side == SideType::Left ? 1.0f : -1.0f;
  // The sign is relative to the side: a Backward hero on the right goes from -1 to +1.
  if (hero.moveDirection == MoveDirectionType::Backward) unit.orgDirection = -unit.orgDirection;
  // A summon joins its master's side, and faces the way it does, when the master changed team.
  if (world.Exists(spawner.master) && world.Has<ParameterComponent>(spawner.master)) {
    const ParameterComponent master = world.Get<ParameterComponent>(spawner.master);
    if (master.team != unit.team) {
      // Only team and facing change here. side, teamEnt and the position keep what the player's
      // team gave them.
      unit.team = master.team;
      unit.orgDirection = -unit.orgDirection;
    }
  }
  unit.attackStyle = hero.attackStyle;
  unit.attackRange = hero.attackRange;
  unit.attackHitCount = hero.attackHitCount;
  unit.attackDist = static_cast<float>(hero.attackDist);
  unit.attackSpeed = hero.attackSpeed;
  unit.moveSpeed = hero.moveSpeed;
  unit.moveDirection = hero.moveDirection;
  unit.lane = lane.id;
  unit.scale = 1.0f;  // the character pool scales the drawn body inside an object of scale 1
  unit.attackMinDmgRate = hero.attackMinDmgRate;
  unit.attackMeleeDmgRate = hero.attackMeleeDmgRate;
  unit.attackRangeDmgRate = hero.attackRangeDmgRate;
  unit.attackNexusDmgRate = hero.attackNexusDmgRate;
  unit.attackAirDmgRate = hero.attackAirDmgRate;
  unit.attackGroundDmgRate = hero.attackGroundDmgRate;
  // A delay of 0 leaves selfDestroyTick at 0, which means never. The delay counts from the
  // battle's own tick, not from the tick argument that CreateSkills uses.
  if (hero.selfDestroyDelay != 0) {
    unit.selfDestroyTick = battle.Tick() + context.TimeToTick(static_cast<float>(hero.selfDestroyDelay));
  }
  unit.isAir = hero.isAir;
  unit.summoned = spawner.summoned;
  unit.notMoving = hero.notMove;
  unit.notBeTempted = hero.notBeTempted;
  unit.isBoss = spawner.isBoss;
  unit.ccImmune = hero.ccImmune;

  world.Add(entity, unit);
  world.Add(entity, HeroTag{});
  if (hero.revivable) world.Add(entity, ReviveComponent{hero.reviveMinHp, hero.reviveMaxHp});
  // Without useSkill the skill buffer still exists but stays empty.
  if (spawner.useSkill) CreateSkills(context, tick, entity, *card);
  CreateHitEvents(context, entity, timing);

  HeroPlacement placement;
  // Read back from the integer simulation position, so the object stands where the rules hold the
  // unit, not at the unconverted spawn point.
  placement.position = unit.WorldPosition();
  placement.scale = unit.scale;
  placement.orgDirection = unit.orgDirection;
  placement.isAir = hero.isAir;
  placement.flyingHeight = battleWorld.Settings().FlyingHeight();
  // The spawner's scale ratio reaches only the drawn body; the record's scale stays 1.
  placement.bodyScaleRatio = spawner.scaleRatio;
  battleWorld.Views().PlaceHero(world, entity, placement);
  return entity;
}

void UnitBootstrap::CreateSkills(BattleContext& context, int tick, ecs::Entity entity, const CardData& cardData) {
  ecs::DynamicBuffer<SkillBufferData> skills = context.EntityWorld().GetBuffer<SkillBufferData>(entity);
  for (const SkillData& skill : cardData.hero.skills) {
    // The stored value is an absolute tick: a delay worth 60 ticks at tick 100 gives 160. Without
    // a delay it is 0, not the current tick.
    const int cooldown = skill.startDelay > 0.0f ? tick + context.TimeToTick(skill.startDelay) : 0;
    skills.Add({skill.id, skill.usage, cooldown, skill.animation});
  }
}

void UnitBootstrap::CreateHitEvents(BattleContext& context, ecs::Entity entity, const UnitTiming& timing) {
  // CreateCommonBuffers leaves this buffer out, so it is added here, once per hero.
  ecs::DynamicBuffer<HitEventBufferElement> events = context.EntityWorld().AddBuffer<HitEventBufferElement>(entity);
  // Events are stored grouped by animation in this order, and an animation without hit times adds
  // none.
  for (HitEventType type : {HitEventType::Attack1, HitEventType::Skill1, HitEventType::Skill2}) {
    for (float time : timing.GetHitTimes(type)) events.Add({type, std::max(1, context.TimeToTick(time))});
  }
}

void UnitBootstrap::CreateNexus(BattleWorld& battleWorld, SideType side, const TeamComponent& teamComp) {
  BattleContext& context = battleWorld.Context();
  ecs::World& world = context.EntityWorld();
  Battle& battle = context.GetBattle();
  const BalanceData& balance = context.Balance().Data();
  const UnitTiming& timing = RequireTiming(battleWorld, UnitTimingTable::NexusKey);
  // The side's enum value is the index, so the order of the locations must match the order of
  // SideType.
  const eng::Vector3 location = battleWorld.Settings().NexusLocations()[static_cast<std::size_t>(side)];

  const ecs::Entity entity = world.CreateEntity();
  battleWorld.Views().AttachNexus(world, entity, battle.Type(), side, location);
  CreateCommonBuffers(world, entity);
  world.Add(entity, NexusTag{});
  ecs::DynamicBuffer<HitEventBufferElement> events = world.AddBuffer<HitEventBufferElement>(entity);
  // A nexus gets hit moments for its default attack only, and its skill buffer stays empty.
  for (float time : timing.GetHitTimes(HitEventType::Attack1)) {
    events.Add({HitEventType::Attack1, std::max(1, context.TimeToTick(time))});
  }

  ParameterComponent nexus;
  nexus.owner = entity;
  nexus.teamEnt = teamComp.entity;
  nexus.side = side;
  nexus.unitType = UnitType::Nexus;
  // Without the Nexus flag, CanBeAttackTarget rejects the opposing nexus as a target.
  nexus.targetingFilter = TargetingFilter::Ground | TargetingFilter::Air;
  nexus.hp = BattleLookups::GetNexusHp(balance, battle.Type(), teamComp.team, battle.GetHighTier(), 1);
  nexus.maxHp = nexus.hp;
  nexus.attack = BattleLookups::GetNexusAttack(balance, battle.Type(), teamComp.team, 1);
  nexus.team = teamComp.team;
  nexus.position = BattleUtils::ToSimulation(location);
  nexus.orgDirection = side == SideType::Right ? -1.0f : 1.0f;
  nexus.attackStyle = AttackStyleType::Throw;
  nexus.attackDist = static_cast<float>(balance.common.nexusAttackDist);
  nexus.attackSpeed = balance.common.nexusAttackSpeed;
  nexus.scale = GameSettings::NexusScale(battle.Type());
  world.Add(entity, nexus);

  // Battle holds the team's hp separately from the record, so both start from the same number.
  battle.SetHp(teamComp.team, nexus.hp);
  // Raised last, so that a handler finds the entity with its buffers and record in place.
  // CreateHero raises no such event itself.
  context.Events().unitSpawned.Raise({entity});
}
