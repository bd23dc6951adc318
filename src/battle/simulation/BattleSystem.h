#pragma once

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/rules/UnitIndex.h"
#include "battle/simulation/stages/AoeStage.h"
#include "battle/simulation/stages/AttackHitStage.h"
#include "battle/simulation/stages/CoopStage.h"
#include "battle/simulation/stages/CooldownAndPassiveStage.h"
#include "battle/simulation/stages/DamageStage.h"
#include "battle/simulation/stages/GlobalStatusEffectStage.h"
#include "battle/simulation/stages/HealStage.h"
#include "battle/simulation/stages/NexusActionStage.h"
#include "battle/simulation/stages/PlayerStage.h"
#include "battle/simulation/stages/PostStatusEffectStage.h"
#include "battle/simulation/stages/ProjectileStage.h"
#include "battle/simulation/stages/ReshapeAbilityStage.h"
#include "battle/simulation/stages/SkillCasting.h"
#include "battle/simulation/stages/SkillHitStage.h"
#include "battle/simulation/stages/SpawnerStage.h"
#include "battle/simulation/stages/SpellStage.h"
#include "battle/simulation/stages/UnitStage.h"
#include "foundation/events/EventData.h"
#include "foundation/events/GameEvent.h"
#include "platform/ecs/Query.h"
#include "platform/ecs/System.h"

class BattleContext;
class BattleWorld;

// The battle's per-tick rules. Once per frame it decides whether a tick is due (the frame gate), lets
// the step exchange admit it, runs the sixteen stages in their fixed order and advances Battle::Tick.
// It runs in the late group, after card use, destruction and the presentation systems.
//
// The stages, each in its own file under stages/:
//   1 UpdateSpawner             SpawnerStage             due spawners become units
//   2 UpdatePlayer              PlayerStage              energy, hand, next card, the bot
//   3 UpdateUnit                UnitStage                per living unit, in UnitComparer order
//   4 UpdateProjectile          ProjectileStage
//   5 UpdateAoe                 AoeStage
//   6 UpdateCooldownAndPassive  CooldownAndPassiveStage
//   7 UpdateAttackHit           AttackHitStage
//   8 UpdateSkillHit            SkillHitStage
//   9 UpdateSpell               SpellStage
//  10 UpdateDamage              DamageStage
//  11 UpdateReshapeAbility      ReshapeAbilityStage      (not handed the tick)
//  12 UpdateHeal                HealStage
//  13 UpdatePostStatusEffect    PostStatusEffectStage
//  14 UpdateGlobalStatusEffect  GlobalStatusEffectStage
//  15 UpdateNexusAction         NexusActionStage
//  16 UpdateCoop                CoopStage
// Skill casting that several stages ask for (UseSkill) lives in stages/SkillCasting. After the
// sixteen, the tick schedules the removal of the heroes that died in it (ScheduleDeathRemoval), so
// that headless and windowed runs remove them on the same tick.
//
// A stage that throws ends the tick where it is: Battle::Tick does not advance, the battle world is
// marked failed and no further tick runs, so a half-applied tick is never applied again.
class BattleSystem final : public ecs::System {
 public:
  enum class Stage : int {
    Spawner,
    Player,
    Unit,
    Projectile,
    Aoe,
    CooldownAndPassive,
    AttackHit,
    SkillHit,
    Spell,
    Damage,
    ReshapeAbility,
    Heal,
    PostStatusEffect,
    GlobalStatusEffect,
    NexusAction,
    Coop,
  };
  static constexpr int StageCount = 16;
  // "UpdateSpawner" ... "UpdateCoop".
  static std::string_view StageName(Stage stage);

  // Told before each stage runs: for tests and profiling.
  using StageObserver = std::function<void(Stage stage, int tick)>;

  explicit BattleSystem(BattleContext& context);

  // Adds the battle's systems to the context's world in frame order: CardUseSystem and DestroySystem
  // in the normal group (the presentation adds its systems after them), BattleSystem in the late one.
  static BattleSystem& Install(BattleContext& context);

  // The duration of the frame about to run, in seconds, scaled by the time scale. The frame driver
  // sets it before it updates the world.
  void SetFrameTime(float seconds) { _frameTime = seconds; }
  float FrameTime() const { return _frameTime; }

  // Runs the stages of tick `tick` on the battle entity.
  void OnTick(ecs::Entity battleEntity, int tick);
  // Every view change clears the battle's entities.
  void OnViewChanged(const ViewChangeEventData& data);
  // Destroys every entity that has T, one by one.
  template <class T>
  void CleanAll();

  // ---- the sixteen stages ----
  void UpdateSpawner(ecs::Entity battleEntity, int tick) { _spawnerStage.Update(battleEntity, tick); }
  void UpdatePlayer(int tick) { _playerStage.Update(tick); }
  // Updates every living unit, in UnitComparer order.
  void UpdateUnit(int tick);
  void UpdateProjectile(int tick) { _projectileStage.Update(tick); }
  void UpdateAoe(int tick) { _aoeStage.Update(tick); }
  void UpdateCooldownAndPassive(int tick) { _cooldownAndPassiveStage.Update(tick); }
  void UpdateAttackHit(int tick) { _attackHitStage.Update(tick); }
  void UpdateSkillHit(int tick) { _skillHitStage.Update(tick); }
  void UpdateSpell(int tick) { _spellStage.Update(tick); }
  void UpdateDamage(int tick) { _damageStage.Update(tick); }
  void UpdateReshapeAbility() { _reshapeAbilityStage.Update(); }
  void UpdateHeal(int tick) { _healStage.Update(tick); }
  void UpdatePostStatusEffect(int tick) { _postStatusEffectStage.Update(tick); }
  void UpdateGlobalStatusEffect(int tick) { _globalStatusEffectStage.Update(tick); }
  void UpdateNexusAction(ecs::Entity battleEntity, int tick) { _nexusActionStage.Update(battleEntity, tick); }
  void UpdateCoop(ecs::Entity battleEntity, int tick) { _coopStage.Update(battleEntity, tick); }

  // The dead heroes of this tick get their removal countdown and their fade.
  void ScheduleDeathRemoval();

  // Unit order: id, then number, then playerNo, ascending. Units of two players may share an id and
  // number, since every client numbers its own commands.
  static bool UnitComparer(const ParameterComponent& a, const ParameterComponent& b);

  // ---- what the stages share ----
  BattleContext& Context() const { return _context; }
  ecs::CommandBuffer& DeferredCommands() { return Commands(); }
  // The battle world of the tick being run; outside a tick the one battle world there is. Throws
  // when there is none.
  BattleWorld& CurrentWorld() const;

  SpawnerStage& Spawners() { return _spawnerStage; }
  PlayerStage& Players() { return _playerStage; }
  UnitStage& Units() { return _unitStage; }
  ProjectileStage& Projectiles() { return _projectileStage; }
  AoeStage& Aoes() { return _aoeStage; }
  CooldownAndPassiveStage& CooldownsAndPassives() { return _cooldownAndPassiveStage; }
  AttackHitStage& AttackHits() { return _attackHitStage; }
  SkillHitStage& SkillHits() { return _skillHitStage; }
  SpellStage& Spells() { return _spellStage; }
  DamageStage& Damages() { return _damageStage; }
  ReshapeAbilityStage& ReshapeAbilities() { return _reshapeAbilityStage; }
  HealStage& Heals() { return _healStage; }
  PostStatusEffectStage& PostStatusEffects() { return _postStatusEffectStage; }
  GlobalStatusEffectStage& GlobalStatusEffects() { return _globalStatusEffectStage; }
  NexusActionStage& NexusActions() { return _nexusActionStage; }
  CoopStage& Coop() { return _coopStage; }
  SkillCasting& Skills() { return _skillCasting; }

  // The queries, made once when the system is created.
  const ecs::Query& WorldGroup() const { return _worldGroup; }
  const ecs::Query& TeamGroup() const { return _teamGroup; }
  const ecs::Query& NexusGroup() const { return _nexusGroup; }
  const ecs::Query& SpawnerGroup() const { return _spawnerGroup; }
  const ecs::Query& PlayerGroup() const { return _playerGroup; }
  // Every living unit, nexus included: a scene object, a ParameterComponent and no DeadTag.
  const ecs::Query& UnitGroup() const { return _unitGroup; }
  const ecs::Query& SkillHitGroup() const { return _skillHitGroup; }
  const ecs::Query& AttackHitGroup() const { return _attackHitGroup; }
  const ecs::Query& ProjectileGroup() const { return _projectileGroup; }
  const ecs::Query& AoeGroup() const { return _aoeGroup; }
  const ecs::Query& SpellGroup() const { return _spellGroup; }
  const ecs::Query& DamageGroup() const { return _damageGroup; }
  const ecs::Query& HealGroup() const { return _healGroup; }
  const ecs::Query& PostStatusEffectGroup() const { return _postStatusEffectGroup; }
  const ecs::Query& ReshapeAbilityGroup() const { return _reshapeAbilityGroup; }
  const ecs::Query& GlobalStatusEffectGroup() const { return _globalStatusEffectGroup; }
  // The list the target search reuses instead of allocating one per unit.
  std::vector<ParameterComponent>& TempTargets() { return _tempTargets; }
  // The living units along the battlefield, for the searches near a point or ahead of a unit.
  UnitIndex& Index() { return _unitIndex; }

  void SetStageObserver(StageObserver observer) { _stageObserver = std::move(observer); }

 protected:
  void OnCreate(ecs::World& world) override;
  void OnUpdate(ecs::World& world) override;
  void OnDestroy(ecs::World& world) override;

 private:
  void RunFrame(ecs::Entity battleEntity, BattleWorld& world);
  void RunStage(Stage stage, ecs::Entity battleEntity, int tick);

  BattleContext& _context;

  ecs::Query _worldGroup;
  ecs::Query _teamGroup;
  ecs::Query _nexusGroup;
  ecs::Query _spawnerGroup;
  ecs::Query _playerGroup;
  ecs::Query _unitGroup;
  ecs::Query _skillHitGroup;
  ecs::Query _attackHitGroup;
  ecs::Query _projectileGroup;
  ecs::Query _aoeGroup;
  ecs::Query _spellGroup;
  ecs::Query _damageGroup;
  ecs::Query _healGroup;
  ecs::Query _postStatusEffectGroup;
  ecs::Query _reshapeAbilityGroup;
  ecs::Query _globalStatusEffectGroup;
  ecs::Query _newlyDeadGroup;
  std::vector<ParameterComponent> _tempTargets;
  UnitIndex _unitIndex;
  // What the unit stage orders its units by (UnitComparer's fields), reused.
  struct UnitOrderKey {
    int id;
    int number;
    int playerNo;
    ecs::Entity owner;
  };
  std::vector<UnitOrderKey> _unitOrder;

  SpawnerStage _spawnerStage{*this};
  PlayerStage _playerStage{*this};
  UnitStage _unitStage{*this};
  ProjectileStage _projectileStage{*this};
  AoeStage _aoeStage{*this};
  CooldownAndPassiveStage _cooldownAndPassiveStage{*this};
  AttackHitStage _attackHitStage{*this};
  SkillHitStage _skillHitStage{*this};
  SpellStage _spellStage{*this};
  DamageStage _damageStage{*this};
  ReshapeAbilityStage _reshapeAbilityStage{*this};
  HealStage _healStage{*this};
  PostStatusEffectStage _postStatusEffectStage{*this};
  GlobalStatusEffectStage _globalStatusEffectStage{*this};
  NexusActionStage _nexusActionStage{*this};
  CoopStage _coopStage{*this};
  SkillCasting _skillCasting{*this};

  float _frameTime = 0.0f;
  BattleWorld* _currentWorld = nullptr;  // set only while a tick runs
  StageObserver _stageObserver;
  EventSubscription _viewChanged;
};

template <class T>
void BattleSystem::CleanAll() {
  ecs::World& world = EntityWorld();
  for (ecs::Entity entity : world.CreateQuery(ecs::With<T>{}).Entities()) world.DestroyEntity(entity);
}
