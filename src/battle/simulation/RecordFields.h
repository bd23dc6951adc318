#pragma once

#include <cstdint>
#include <type_traits>

#include "battle/simulation/Int2.h"
#include "battle/simulation/Int3.h"
#include "foundation/BattleCard.h"
#include "foundation/balance/AoeData.h"
#include "foundation/balance/ProjectileData.h"
#include "foundation/balance/RecordHash.h"
#include "foundation/balance/SkillActionData.h"
#include "foundation/balance/StatusEffectData.h"
#include "platform/ecs/Entity.h"
#include "platform/math/Vector3.h"

// The field list of a battle record, in declaration order: Visit calls field(name, &T::member) for
// each. One list serves equality, the record hash, the full-state hash and the battle log. A record
// of this layer declares `template <class F> static constexpr void Fields(F&& field)`; records of
// the layers below get a specialisation here.
template <class T>
struct RecordFields {
  template <class F>
  static constexpr void Visit(F&& field) {
    T::Fields(field);
  }
};

namespace record_detail {

template <class T>
inline constexpr bool IsLeaf = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, ecs::Entity> ||
                               std::is_same_v<T, Int2> || std::is_same_v<T, Int3> ||
                               std::is_same_v<T, eng::Vector3>;

inline bool SameLeaf(float a, float b) { return RecordHash::SameFloat(a, b); }
inline bool SameLeaf(eng::Vector3 a, eng::Vector3 b) {
  return SameLeaf(a.x, b.x) && SameLeaf(a.y, b.y) && SameLeaf(a.z, b.z);
}
template <class T>
  requires(!std::is_same_v<T, float>)
bool SameLeaf(const T& a, const T& b) {
  return a == b;
}

inline std::uint32_t HashLeaf(float v) { return RecordHash::Of(v); }
inline std::uint32_t HashLeaf(bool v) { return v ? 1u : 0u; }
inline std::uint32_t HashLeaf(std::int32_t v) { return static_cast<std::uint32_t>(v); }
inline std::uint32_t HashLeaf(ecs::Entity v) { return static_cast<std::uint32_t>(v.index); }
inline std::uint32_t HashLeaf(Int2 v) { return RecordHash::All(v.x, v.y); }
inline std::uint32_t HashLeaf(Int3 v) { return RecordHash::All(v.x, v.y, v.z); }
inline std::uint32_t HashLeaf(eng::Vector3 v) { return RecordHash::All(v.x, v.y, v.z); }
template <class E>
  requires std::is_enum_v<E>
std::uint32_t HashLeaf(E v) {
  return static_cast<std::uint32_t>(static_cast<std::underlying_type_t<E>>(v));
}

}  // namespace record_detail

// All fields equal: floats by value with two not-a-numbers equal, entities by index and version,
// vectors component by component, nested records field by field.
template <class T>
bool SameRecord(const T& a, const T& b) {
  if constexpr (record_detail::IsLeaf<T>) {
    return record_detail::SameLeaf(a, b);
  } else {
    bool same = true;
    RecordFields<T>::Visit([&](const char*, auto member) { same = same && SameRecord(a.*member, b.*member); });
    return same;
  }
}

// h = hash of the first field, then h = h × 397 XOR the next one's, wrapping at 32 bits: an entity
// hashes to its index, a bool to 1 or 0, a float to its bits (0 for both zeros), a nested record
// or vector to its own hash.
template <class T>
std::uint32_t RecordHashOf(const T& value) {
  if constexpr (record_detail::IsLeaf<T>) {
    return record_detail::HashLeaf(value);
  } else {
    std::uint32_t hash = 0;
    bool first = true;
    RecordFields<T>::Visit([&](const char*, auto member) {
      const std::uint32_t next = RecordHashOf(value.*member);
      hash = first ? next : RecordHash::Combine(hash, next);
      first = false;
    });
    return hash;
  }
}

// ---- records of the layers below ----

template <>
struct RecordFields<BattleCard> {
  template <class F>
  static constexpr void Visit(F&& field) {
    field("playerNo", &BattleCard::playerNo);
    field("id", &BattleCard::id);
    field("type", &BattleCard::type);
    field("level", &BattleCard::level);
    field("stack", &BattleCard::stack);
  }
};

template <>
struct RecordFields<StatusEffectData::ReshapeAbilityData> {
  using T = StatusEffectData::ReshapeAbilityData;
  template <class F>
  static constexpr void Visit(F&& field) {
    field("incScale", &T::incScale);
    field("incHp", &T::incHp);
    field("incAttack", &T::incAttack);
    field("recoveryRate", &T::recoveryRate);
    field("transformType", &T::transformType);
  }
};

template <>
struct RecordFields<StatusEffectData> {
  using T = StatusEffectData;
  template <class F>
  static constexpr void Visit(F&& field) {
    field("id", &T::id);
    field("type", &T::type);
    field("value", &T::value);
    field("value2", &T::value2);
    field("value3", &T::value3);
    field("elapsed", &T::elapsed);
    field("tick", &T::tick);
    field("chance", &T::chance);
    field("maxStackCount", &T::maxStackCount);
    field("keepTime", &T::keepTime);
    field("reshapeAbility", &T::reshapeAbility);
  }
};

template <>
struct RecordFields<SkillActionData::MoveData> {
  using T = SkillActionData::MoveData;
  template <class F>
  static constexpr void Visit(F&& field) {
    field("dist", &T::dist);
    field("time", &T::time);
    field("hitInterval", &T::hitInterval);
    field("damageRange", &T::damageRange);
    field("damage", &T::damage);
    field("shoveDist", &T::shoveDist);
    field("maxDamageTargetCount", &T::maxDamageTargetCount);
    field("selfDestructMinDamage", &T::selfDestructMinDamage);
    field("selfDestructMaxDamage", &T::selfDestructMaxDamage);
    field("selfDestructRange", &T::selfDestructRange);
    field("selfDestructShoveDist", &T::selfDestructShoveDist);
    field("selfDestructMaxTarget", &T::selfDestructMaxTarget);
    field("statusEffect", &T::statusEffect);
  }
};

template <>
struct RecordFields<ProjectileData::Damage> {
  using T = ProjectileData::Damage;
  template <class F>
  static constexpr void Visit(F&& field) {
    field("min", &T::min);
    field("max", &T::max);
    field("nexus", &T::nexus);
  }
};

template <>
struct RecordFields<ProjectileData::Heal> {
  using T = ProjectileData::Heal;
  template <class F>
  static constexpr void Visit(F&& field) {
    field("amount", &T::amount);
  }
};

template <>
struct RecordFields<AoeData> {
  using T = AoeData;
  template <class F>
  static constexpr void Visit(F&& field) {
    field("type", &T::type);
    field("targetCount", &T::targetCount);
    field("range", &T::range);
    field("keepTime", &T::keepTime);
    field("value1", &T::value1);
    field("value2", &T::value2);
    field("shoveDist", &T::shoveDist);
  }
};
