/*
 * Lays area effects on the field and resolves them when their time is up. CreateAoe spawns the
 * visuals at once and queues an entity holding a copy of the area's numbers; Update later finds it
 * by its end tick, queues its removal and lets a time bomb go off. The bomb applies no damage
 * itself: it queues damage items for the next tick and hands the pushes to SkillShove.
 */
#include "battle/simulation/stages/AoeStage.h"

#include <memory>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/BattleUtils.h"
#include "battle/simulation/components/DamageComponent.h"
#include "battle/simulation/components/FxSpawnerComponent.h"
#include "battle/simulation/rules/AoeViews.h"
#include "battle/simulation/rules/DamageRules.h"
#include "battle/simulation/rules/RuleMath.h"
#include "battle/simulation/rules/SkillShove.h"
#include "battle/simulation/rules/Targeting.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/World.h"

AoeStage::AoeStage(BattleSystem& system) : BattleStage(system), _views(AoeViews::Headless()) {}

AoeStage::~AoeStage() = default;

// A null argument falls back to the headless views, so CreateAoe can use _views unchecked.
void AoeStage::SetViews(std::shared_ptr<AoeViews> views) { _views = views ? std::move(views) : AoeViews::Headless(); }

void AoeStage::CreateAoe(int tick, const ParameterComponent& attackerParameter, const AoeData& aoeData,
                         TargetingFilter targetingFilter, Int3 pos) {
  ecs::World& world = World();
  const int keepTicks = Context().TimeToTick(aoeData.keepTime);
  const int endTick = rule_math::Add(tick, keepTicks);

  // The pictures go to the presentation at once; the rules never read them.
  const AoeTemplates templates = _views->GetTemplates(world, attackerParameter.owner);
  const eng::Vector3 where = BattleUtils::ToWorld(pos);
  if (!templates.body.empty()) {
    world.AddManaged(world.CreateEntity(), FxSpawnerComponent{templates.body, where, {}, false, 0, keepTicks});
  }
  if (!templates.explosion.empty()) {
    // The explosion carries endTick, the tick on which Update resolves the area: laid at tick 100
    // for 40 ticks, that is 140.
    world.AddManaged(world.CreateEntity(), FxSpawnerComponent{templates.explosion, where, {}, false, endTick, 0});
  }

  AoeComponent aoe;
  aoe.team = attackerParameter.team;
  aoe.type = aoeData.type;
  aoe.owner = attackerParameter.owner;
  aoe.endTick = endTick;
  aoe.range = aoeData.range;
  aoe.value1 = aoeData.value1;
  aoe.value2 = aoeData.value2;
  aoe.shoveDist = aoeData.shoveDist;
  aoe.position = pos;
  aoe.targetCount = aoeData.targetCount;
  aoe.targetingFilter = targetingFilter;
  ecs::CommandBuffer& commands = Commands();
  commands.Add(commands.CreateEntity(), aoe);
}

void AoeStage::Update(int tick) {
  ecs::World& world = World();
  for (ecs::Entity entity : System().AoeGroup().Entities()) {
    if (!world.Exists(entity)) continue;
    const AoeComponent aoe = world.Get<AoeComponent>(entity);
    // An exact match, so Update has to run on every tick; an area whose end tick was skipped would
    // stay on the field.
    if (aoe.endTick != tick) continue;
    Commands().DestroyEntity(entity);
    if (aoe.type == AoeType::TimeBomb) ProcessAoe_TimeBomb(tick, aoe);
    Events().aoeProcessed.Raise(AoeEventData{aoe.type});
  }
}

void AoeStage::ProcessAoe_TimeBomb(int tick, const AoeComponent& aoe) {
  ecs::World& world = World();
  // The owner decides who is an enemy, how hard the bomb hits and which way it pushes; a bomb whose
  // owner is gone has none of that and does nothing.
  if (!world.Exists(aoe.owner) || !world.Has<ParameterComponent>(aoe.owner)) return;
  // Read now and not when the bomb was laid, so the hit uses the owner's present values.
  const ParameterComponent owner = world.Get<ParameterComponent>(aoe.owner);
  _targets = Targeting(System()).BuildTargets(owner, TargetType::Enemy, TargetSort::Default, aoe.targetingFilter, false,
                                              aoe.position, SkillUsage::Active, aoe.range, SkillCondition::None, 0.0f,
                                              false);
  DamageRules damage(System());
  SkillShove shove(System());
  ecs::CommandBuffer& commands = Commands();
  int hits = 0;
  for (const ParameterComponent& unit : _targets) {
    // One draw per target, in list order: changing the order or the number of hits shifts the
    // later draws from the battle's random.
    const float rate = GetBattle().NextFloat(aoe.value1, aoe.value2);
    commands.Add(commands.CreateEntity(), DamageComponent{DamageType::Ranged, aoe.owner, unit.owner,
                                                          damage.CalcDamage(owner, unit, rate), 0,
                                                          rule_math::Add(tick, 1)});
    shove.DoShove(owner, unit, SkillActionTargetType::Target, aoe.shoveDist);
    ++hits;
    // Below 1 there is no limit; with 3 the loop ends after the third hit.
    if (aoe.targetCount >= 1 && hits >= aoe.targetCount) break;
  }
}
