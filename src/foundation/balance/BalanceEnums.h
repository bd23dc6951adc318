/*
 * Gives names to the integer codes stored in the balance document. The values are written out
 * because documents hold the numbers: renumbering an entry changes what existing data means, while
 * renaming one does not. Several types have no None, so a zero-initialised field already reads as
 * a real choice, such as Gold for PriceType. TargetingFilter alone combines values, through the
 * operators and HasFlag below.
 */
#pragma once

// The enumerations of the balance document. The document holds their integer values.

enum class LootBoxCategory : int { Normal = 0, Premium = 1 };

enum class PriceType : int { Gold = 0, Crystal = 1, Coin = 2, IAP = 3, Free = 4 };

enum class ShopProductCategory : int { Gold = 0, Crystal = 1, Event = 2, BattlePass = 3 };

enum class MissionCategory : int { Daily = 0, Normal = 1, Event = 2 };

enum class MissionType : int {
  None = 0,
  DualWinCount = 1,
  DualPlayCount = 2,
  CoopWinCount = 3,
  CoopPlayCount = 4,
  PlayCount = 5,
  AdWatchCount = 6,
  NormalLootBoxOpenCount = 7,
  PremiumLootBoxOpenCount = 8,
  LoginCount = 9,
  LevelUpCount = 10,
};

enum class AdPlatform : int { Android = 0, IOS = 1 };

enum class CardCategory : int { None = 0, Hero = 1, Spell = 2 };

// A bit mask. All is Ground, Air and Nexus: a filter reaches bosses only with the Boss bit.
enum class TargetingFilter : int { None = 0, Ground = 1, Air = 2, Nexus = 4, Boss = 8, All = 7 };

// A scoped enum has no built-in bit operators, hence the casts. A result may have no enumerator of
// its own: All | Boss is 7 | 8 = 15.
constexpr TargetingFilter operator|(TargetingFilter a, TargetingFilter b) {
  return static_cast<TargetingFilter>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr TargetingFilter operator&(TargetingFilter a, TargetingFilter b) {
  return static_cast<TargetingFilter>(static_cast<int>(a) & static_cast<int>(b));
}
// Every bit of a combined mask must be present: Ground against All gives 1 & 7 = 1, not 7, so
// false. Without the None test, None would match every filter, since filter & 0 equals 0.
constexpr bool HasFlag(TargetingFilter filter, TargetingFilter bit) {
  return (filter & bit) == bit && bit != TargetingFilter::None;
}

enum class HeroRoleType : int { Warrior = 0, Assassin = 1, Speeder = 2, Ranger = 3, Tanker = 4, Artillery = 5 };

enum class SpawnLoc : int { Front = 0, Back = 1 };

enum class AttackStyleType : int { Melee = 0, Bow = 1, Gun = 2, Throw = 3 };

enum class MoveDirectionType : int { Forward = 0, Backward = 1 };

enum class SkillUsage : int { Active = 0, OnUpdate = 1, OnSpawn = 2, OnDamage = 3, OnDied = 4, OnKill = 5 };

enum class TargetType : int { Self = 0, Enemy = 1, Friend = 2 };

enum class TargetSort : int { Default = 0, HighestHp = 1 };

enum class SkillCondition : int { None = 0, LessThanHpRate = 1, LessThanHp = 2, GreaterThanTargetCount = 3 };

enum class ProjectileType : int { Damage = 0, Heal = 1, Aoe = 2, Dummy = 3 };

enum class SkillAction : int {
  None = 0,
  Damage = 1,
  Heal = 2,
  Shove = 3,
  InstantKill = 4,
  GetShield = 5,
  StatusEffect = 6,
  RandomDamage = 7,
  Summon = 8,
  Aoe = 9,
  Move = 10,
  SelfDestruct = 11,
};

enum class SkillActionTargetType : int { Target = 0, Self = 1 };

enum class AoeType : int { None = 0, TimeBomb = 1 };

enum class SpellAction : int { None = 0, Meteor = 1, Thunder = 2, Tornado = 3, Recovery = 4 };

// The numbers jump from 8 to 100 and from 111 to 200, so they cannot serve as dense array indexes.
enum class StatusEffectType : int {
  None = 0,
  Stun = 1,
  Sleep = 2,
  Rush = 3,
  Temptation = 4,
  Bubble = 5,
  Stealth = 6,
  Confuse = 7,
  Invincible = 8,
  IncMoveSpeed = 100,
  DecMoveSpeed = 101,
  IncAttackSpeed = 102,
  DecAttackSpeed = 103,
  IncAttack = 104,
  DecAttack = 105,
  IncEvade = 106,
  IncBlockRangeAtk = 107,
  IncBlockMeleeAtk = 108,
  IncDefense = 109,
  DecDefense = 110,
  ReshapeAbility = 111,
  AddDamageToHero = 200,
  AddDamageToNexus = 201,
  AddDamagePerEnemyHP = 202,
};
