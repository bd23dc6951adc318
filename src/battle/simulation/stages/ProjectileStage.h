#pragma once

#include <memory>
#include <vector>

#include "battle/simulation/Int3.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/ProjectileComponent.h"
#include "battle/simulation/stages/BattleStage.h"

struct BattleData;
struct ProjectileData;
struct SkillData;
struct UnitTiming;
class ProjectileViews;

// Stage 4: every projectile in flight makes one step along its line; a penetrating one hits what it
// passes, and one that has arrived hits, heals, misses or leaves its area effect, and is removed.
// Shooters reach it through the creators below.
class ProjectileStage final : public BattleStage {
 public:
  explicit ProjectileStage(BattleSystem& system);
  ~ProjectileStage() override;

  void Update(int tick);

  // ---- the shooters ----
  // The shot of a ranged default attack at its primary target; nothing when the shooter has no
  // projectile art.
  void ProcessRangeAttack(const ParameterComponent& attackerParameter, const ParameterComponent& primaryTargetParameter);
  // One of a skill's projectiles at a target of the skill's hit.
  void CreateSkillProjectile(const ParameterComponent& attackerParameter, const ParameterComponent& targetParameter,
                             const SkillData& skillData, int projectileIndex, const ProjectileData& projectileData);
  // A projectile that only shows: to where a skill's target stood when it found none left.
  void CreateDummySkillProjectile(const ParameterComponent& attackerParameter, Int3 targetPos,
                                  const SkillData& skillData);

  // ---- hits ----
  // One hit pass: every unit the projectile reaches now that it has not hit before, up to its
  // limit. The number of units it has hit in its whole flight, but 0 when its list was full before.
  int ProcessProjectileHit(int tick, const ProjectileComponent& projectile);
  // Hits one unit: damage or healing for the next tick, then the projectile's effects. False for a
  // dead unit and for one it has hit before.
  bool ProcessProjectileHit(int tick, const ProjectileComponent& projectile,
                            const ParameterComponent& attackerParameter, const ParameterComponent& targetParameter);
  // The arrival at endPos.
  void ProcessProjectileExplode(int tick, const ProjectileComponent& projectile);

  // ---- what the rules read of the presentation ----
  // The scene objects of projectiles; headless stand-ins until the presentation sets its own.
  void SetViews(std::shared_ptr<ProjectileViews> views);
  ProjectileViews& Views() const { return *_views; }
  // The unit timings that tell whether a unit has projectile art, and how it flies. By default
  // those of the battle world; a test without one sets them here.
  void SetBattleData(std::shared_ptr<const BattleData> data) { _data = std::move(data); }
  // A unit's entry of the timing table; null when it has none, or there is no table at all.
  const UnitTiming* FindTiming(const ParameterComponent& unit) const;

 private:
  const BattleData* Data() const;

  std::shared_ptr<ProjectileViews> _views;
  std::shared_ptr<const BattleData> _data;
  std::vector<ParameterComponent> _targets;  // an area hit's list, kept while its hits run
  std::vector<StatusEffectData> _effects;    // a projectile's effects, kept while they are added
};
