/*
 * Maps enumeration values to their names and back through compile-time tables. Each named
 * enumeration specialises EnumTable with an array of value and name pairs, and the functions of
 * EnumNames walk or expose that array. An enumerator added elsewhere needs a row here, or Name
 * falls back to its number and Parse does not know it.
 */
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/BattleTypes.h"
#include "foundation/balance/BalanceEnums.h"
#include "foundation/utils/Tutorial.h"

// The names of enumeration values, as texts carry them: localization keys ("MISSION_DualWinCount"),
// device settings ("tutorial_UseCard"), the battle type of the battle information ("Coop").
template <class E>
struct EnumTable;

// The primary EnumTable is only declared, so an enumeration without a specialisation fails this
// test and the call is rejected at compile time. A specialisation must be visible before the
// concept is first checked for its type.
template <class E>
concept NamedEnum = requires { EnumTable<E>::Values; };

class EnumNames {
 public:
  // The value's name; a value without one as its decimal number.
  template <NamedEnum E>
  static std::string Name(E value) {
    for (const auto& [v, name] : EnumTable<E>::Values) {
      if (v == value) return std::string(name);
    }
    // A BattleType holding 5 has no row and comes out as "5". Parse does not reverse this: given
    // "5", it finds no name and returns nothing.
    return std::to_string(static_cast<long long>(value));
  }

  // Exact, case-sensitive match against the names.
  template <NamedEnum E>
  static std::optional<E> Parse(std::string_view text) {
    // "Coop" gives BattleType::Coop, while "coop" and an empty text match no row.
    for (const auto& [v, name] : EnumTable<E>::Values) {
      if (name == text) return v;
    }
    return std::nullopt;
  }

  // The span looks into a static array, so it stays valid for the whole program and copies
  // nothing. The pairs come in table order.
  template <NamedEnum E>
  static auto Values() {
    return std::span(EnumTable<E>::Values);
  }
};

// Practice and Test lie far above the other values, at 10000 and 10001, so a value cannot serve as
// an index into the array; the lookup has to compare.
template <>
struct EnumTable<BattleType> {
  static constexpr std::pair<BattleType, std::string_view> Values[] = {
      {BattleType::None, "None"},
      {BattleType::Dual, "Dual"},
      {BattleType::Coop, "Coop"},
      {BattleType::Practice, "Practice"},
      {BattleType::Test, "Test"},
  };
};

// These names end up inside localization keys, so changing one here makes the lookup ask for a
// different text.
template <>
struct EnumTable<MissionType> {
  static constexpr std::pair<MissionType, std::string_view> Values[] = {
      {MissionType::None, "None"},
      {MissionType::DualWinCount, "DualWinCount"},
      {MissionType::DualPlayCount, "DualPlayCount"},
      {MissionType::CoopWinCount, "CoopWinCount"},
      {MissionType::CoopPlayCount, "CoopPlayCount"},
      {MissionType::PlayCount, "PlayCount"},
      {MissionType::AdWatchCount, "AdWatchCount"},
      {MissionType::NormalLootBoxOpenCount, "NormalLootBoxOpenCount"},
      {MissionType::PremiumLootBoxOpenCount, "PremiumLootBoxOpenCount"},
      {MissionType::LoginCount, "LoginCount"},
      {MissionType::LevelUpCount, "LevelUpCount"},
  };
};

// There is no "None" row here, so Parse returns nothing for that text.
template <>
struct EnumTable<HeroRoleType> {
  static constexpr std::pair<HeroRoleType, std::string_view> Values[] = {
      {HeroRoleType::Warrior, "Warrior"}, {HeroRoleType::Assassin, "Assassin"},
      {HeroRoleType::Speeder, "Speeder"}, {HeroRoleType::Ranger, "Ranger"},
      {HeroRoleType::Tanker, "Tanker"},   {HeroRoleType::Artillery, "Artillery"},
  };
};

// Covers None and the four actions that SpellStage::Cast has handlers for.
template <>
struct EnumTable<SpellAction> {
  static constexpr std::pair<SpellAction, std::string_view> Values[] = {
      {SpellAction::None, "None"},       {SpellAction::Meteor, "Meteor"},     {SpellAction::Thunder, "Thunder"},
      {SpellAction::Tornado, "Tornado"}, {SpellAction::Recovery, "Recovery"},
  };
};

// Row order matters only to callers of Values. Should a value be listed twice, Name would give the
// first of its names.
template <>
struct EnumTable<StatusEffectType> {
  static constexpr std::pair<StatusEffectType, std::string_view> Values[] = {
      {StatusEffectType::None, "None"},
      {StatusEffectType::Stun, "Stun"},
      {StatusEffectType::Sleep, "Sleep"},
      {StatusEffectType::Rush, "Rush"},
      {StatusEffectType::Temptation, "Temptation"},
      {StatusEffectType::Bubble, "Bubble"},
      {StatusEffectType::Stealth, "Stealth"},
      {StatusEffectType::Confuse, "Confuse"},
      {StatusEffectType::Invincible, "Invincible"},
      {StatusEffectType::IncMoveSpeed, "IncMoveSpeed"},
      {StatusEffectType::DecMoveSpeed, "DecMoveSpeed"},
      {StatusEffectType::IncAttackSpeed, "IncAttackSpeed"},
      {StatusEffectType::DecAttackSpeed, "DecAttackSpeed"},
      {StatusEffectType::IncAttack, "IncAttack"},
      {StatusEffectType::DecAttack, "DecAttack"},
      {StatusEffectType::IncEvade, "IncEvade"},
      {StatusEffectType::IncBlockRangeAtk, "IncBlockRangeAtk"},
      {StatusEffectType::IncBlockMeleeAtk, "IncBlockMeleeAtk"},
      {StatusEffectType::IncDefense, "IncDefense"},
      {StatusEffectType::DecDefense, "DecDefense"},
      {StatusEffectType::ReshapeAbility, "ReshapeAbility"},
      {StatusEffectType::AddDamageToHero, "AddDamageToHero"},
      {StatusEffectType::AddDamageToNexus, "AddDamageToNexus"},
      {StatusEffectType::AddDamagePerEnemyHP, "AddDamagePerEnemyHP"},
  };
};

// None and Max have rows too, so a walk over Values meets them and Parse accepts their names.
template <>
struct EnumTable<TutorialType> {
  static constexpr std::pair<TutorialType, std::string_view> Values[] = {
      {TutorialType::None, "None"},       {TutorialType::GameStart, "GameStart"}, {TutorialType::Dual, "Dual"},
      {TutorialType::UseCard, "UseCard"}, {TutorialType::Max, "Max"},
  };
};
