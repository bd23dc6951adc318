#pragma once

#include "foundation/balance/BalanceEnums.h"
#include "foundation/balance/SharedList.h"
#include "foundation/balance/SkillData.h"

// The unit that a hero card spawns.
struct HeroData {
  HeroRoleType role = HeroRoleType::Warrior;
  SpawnLoc spawnLocation = SpawnLoc::Front;
  int spawnCount = 0;
  AttackStyleType attackStyle = AttackStyleType::Melee;
  MoveDirectionType moveDirection = MoveDirectionType::Forward;
  float attackSpeed = 0.0f;  // attacks per second; the attack interval divides by it
  float moveSpeed = 0.0f;    // world units per second
  int attackDist = 0;
  int attackRange = 0;
  int attackHitCount = 0;
  bool notMove = false;
  bool notBeTempted = false;
  bool ccImmune = false;
  float attackMinDmgRate = 0.0f;  // above 0: base rate drawn in [this, 1)
  float attackMeleeDmgRate = 0.0f;
  float attackRangeDmgRate = 0.0f;
  float attackNexusDmgRate = 0.0f;
  float attackAirDmgRate = 0.0f;
  float attackGroundDmgRate = 0.0f;
  int selfDestroyDelay = 0;  // s after spawning; 0: never
  int baseAttack = 0;
  int baseHp = 0;
  int defense = 0;  // percent
  bool isAir = false;
  bool revivable = false;
  int reviveMinHp = 0;
  int reviveMaxHp = 0;
  float scale = 0.0f;
  SharedList<SkillData> skills{};
  SharedList<int> incAttackPerLevel{};  // whole increase over level 1, by level
  SharedList<int> incHpPerLevel{};

  // Levels past the end of a list keep its last entry; level 0 and an empty list give the base.
  int GetAttack(int lv) const;
  int GetHp(int lv) const;

  bool operator==(const HeroData&) const = default;
  int GetHashCode() const;
};
