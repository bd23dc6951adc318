#pragma once

#include "battle/simulation/Int3.h"
#include "battle/simulation/components/UnitType.h"
#include "foundation/BattleTypes.h"
#include "foundation/balance/BalanceEnums.h"
#include "platform/ecs/Entity.h"
#include "platform/math/Vector3.h"

namespace ecs {
class World;
}  // namespace ecs

// The record of every unit: heroes, minions, summons and the two nexus.
struct ParameterComponent {
  ecs::Entity owner;    // the unit's own entity
  ecs::Entity teamEnt;  // the team entity whose Lane buffer holds the unit's lanes
  ecs::Entity master;   // the summoning unit; null otherwise
  int playerNo = 0;     // 0 for a nexus
  SideType side = SideType::Left;
  UnitType unitType = UnitType::None;
  TargetingFilter targetingFilter = TargetingFilter::None;
  int id = 0;      // the spawner's id: the card command's, or a fresh one for a wave minion
  int number = 0;  // index of the unit within its card use
  int type = 0;    // card type
  int level = 0;
  int hp = 0;  // below 1: dead
  int maxHp = 0;
  int attack = 0;
  int defense = 0;  // percent taken off incoming damage
  TeamType team = TeamType::Red;
  Int3 position;  // simulation units
  float orgDirection = 0.0f;  // +1 towards larger x, -1 towards smaller x
  int actionAvailableTick = 0;
  int movableTick = 0;
  ecs::Entity target;
  bool turned = false;  // a backward walker has turned back
  AttackStyleType attackStyle = AttackStyleType::Melee;
  int attackRange = 0;     // splash radius around the primary target; below 1 no splash
  int attackHitCount = 0;  // most units one splash hits
  float attackDist = 0.0f;  // reach, simulation units
  float attackSpeed = 0.0f;  // attacks per second
  float moveSpeed = 0.0f;    // world units per second
  int shield = 0;
  int lane = 0;
  float scale = 0.0f;
  eng::Vector3 positionSmoothVel;  // presentation only
  eng::Vector3 scaleSmoothVel;     // presentation only
  MoveDirectionType moveDirection = MoveDirectionType::Forward;
  float attackMinDmgRate = 0.0f;
  float attackMeleeDmgRate = 0.0f;
  float attackRangeDmgRate = 0.0f;
  float attackNexusDmgRate = 0.0f;
  float attackAirDmgRate = 0.0f;
  float attackGroundDmgRate = 0.0f;
  int selfDestroyTick = 0;  // 0: never
  bool isAir = false;
  bool summoned = false;
  bool notMoving = false;
  bool notBeTempted = false;
  bool transformed = false;
  bool isBoss = false;
  bool ccImmune = false;

  // Every field 0, false or null: what lookups give when nothing is found.
  static const ParameterComponent Null;

  eng::Vector3 WorldPosition() const;
  // The facing now: orgDirection, turned round while the unit is confused. Reads the owner's status
  // effects in `world`, so it may be called on a copy; an owner without effects is not confused.
  float Direction(const ecs::World& world) const;
  bool IsMeleeAttack() const { return attackStyle == AttackStyleType::Melee; }
  // Whether this unit may attack `val`: another team, alive, reachable by the filter, not behind
  // this unit's facing, not hidden.
  bool CanBeAttackTarget(const ecs::World& world, const ParameterComponent& val) const;
  // The same with this unit's facing worked out already, for a search that asks about many units.
  bool CanBeAttackTarget(const ecs::World& world, const ParameterComponent& val, float direction) const;
  // Another team and alive.
  bool CanBeSpellTarget(const ParameterComponent& val) const { return val.team != team && val.hp > 0; }

  bool operator==(const ParameterComponent& other) const;
  int GetHashCode() const;

  template <class F>
  static constexpr void Fields(F&& field) {
    using T = ParameterComponent;
    field("owner", &T::owner);
    field("teamEnt", &T::teamEnt);
    field("master", &T::master);
    field("playerNo", &T::playerNo);
    field("side", &T::side);
    field("unitType", &T::unitType);
    field("targetingFilter", &T::targetingFilter);
    field("id", &T::id);
    field("number", &T::number);
    field("type", &T::type);
    field("level", &T::level);
    field("hp", &T::hp);
    field("maxHp", &T::maxHp);
    field("attack", &T::attack);
    field("defense", &T::defense);
    field("team", &T::team);
    field("position", &T::position);
    field("orgDirection", &T::orgDirection);
    field("actionAvailableTick", &T::actionAvailableTick);
    field("movableTick", &T::movableTick);
    field("target", &T::target);
    field("turned", &T::turned);
    field("attackStyle", &T::attackStyle);
    field("attackRange", &T::attackRange);
    field("attackHitCount", &T::attackHitCount);
    field("attackDist", &T::attackDist);
    field("attackSpeed", &T::attackSpeed);
    field("moveSpeed", &T::moveSpeed);
    field("shield", &T::shield);
    field("lane", &T::lane);
    field("scale", &T::scale);
    field("positionSmoothVel", &T::positionSmoothVel);
    field("scaleSmoothVel", &T::scaleSmoothVel);
    field("moveDirection", &T::moveDirection);
    field("attackMinDmgRate", &T::attackMinDmgRate);
    field("attackMeleeDmgRate", &T::attackMeleeDmgRate);
    field("attackRangeDmgRate", &T::attackRangeDmgRate);
    field("attackNexusDmgRate", &T::attackNexusDmgRate);
    field("attackAirDmgRate", &T::attackAirDmgRate);
    field("attackGroundDmgRate", &T::attackGroundDmgRate);
    field("selfDestroyTick", &T::selfDestroyTick);
    field("isAir", &T::isAir);
    field("summoned", &T::summoned);
    field("notMoving", &T::notMoving);
    field("notBeTempted", &T::notBeTempted);
    field("transformed", &T::transformed);
    field("isBoss", &T::isBoss);
    field("ccImmune", &T::ccImmune);
  }
};

inline const ParameterComponent ParameterComponent::Null{};
