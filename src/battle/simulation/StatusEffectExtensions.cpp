/*
 * Answers questions about a unit's status effects by scanning the buffer afresh on each call, so
 * no cached total can go stale. An empty buffer gives false or 0. Only RemoveEffect changes the
 * buffer.
 */
#include "battle/simulation/StatusEffectExtensions.h"

#include <algorithm>

namespace {

bool Contains(StatusEffectExtensions::Types types, StatusEffectType type) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

// The field is a template argument, so the three public sums share one loop; it has to be a float
// member.
template <float StatusEffectData::*Value>
float Sum(const StatusEffectExtensions::Buffer& buffer, StatusEffectType type) {
  float sum = 0.0f;
  for (const StatusEffectData& effect : buffer) {
    if (effect.type == type) sum += effect.*Value;
  }
  return sum;
}

}  // namespace

bool StatusEffectExtensions::IsDebuff(StatusEffectType type) {
  // A new harmful type must be listed here, or it falls to the default and is not a debuff.
  switch (type) {
    case StatusEffectType::Stun:
    case StatusEffectType::Temptation:
    case StatusEffectType::Bubble:
    case StatusEffectType::Confuse:
    case StatusEffectType::DecMoveSpeed:
    case StatusEffectType::DecAttackSpeed:
    case StatusEffectType::DecAttack:
    case StatusEffectType::DecDefense:
      return true;
    default:
      return false;
  }
}

bool StatusEffectExtensions::IsCC(StatusEffectType type) {
  // Temptation is left out: it is a debuff but not crowd control.
  return type == StatusEffectType::Stun || type == StatusEffectType::Bubble || type == StatusEffectType::Confuse;
}

bool StatusEffectExtensions::HasEffect(const Buffer& buffer, Types types) {
  return std::any_of(buffer.begin(), buffer.end(),
                     [&](const StatusEffectData& effect) { return Contains(types, effect.type); });
}

bool StatusEffectExtensions::Exists(const Buffer& buffer, int id) {
  return std::any_of(buffer.begin(), buffer.end(), [&](const StatusEffectData& effect) { return effect.id == id; });
}

bool StatusEffectExtensions::IsStatusEffectAlreadyFull(const Buffer& buffer, StatusEffectType type, int maxCount) {
  if (maxCount <= 0) return false;
  // Counts entries by type whatever their id: with maxCount 2, two entries of different ids
  // already fill it.
  const auto count = std::count_if(buffer.begin(), buffer.end(),
                                   [&](const StatusEffectData& effect) { return effect.type == type; });
  return count >= maxCount;
}

bool StatusEffectExtensions::RemoveEffect(Buffer& buffer, Types types) {
  bool removed = false;
  // Going down from the end, a removal cannot make the loop skip an entry, since those behind i
  // have been checked already.
  for (int i = buffer.Length() - 1; i >= 0; --i) {
    if (Contains(types, buffer[i].type)) {
      buffer.RemoveAt(i);
      removed = true;
    }
  }
  return removed;
}

float StatusEffectExtensions::GetValue(const Buffer& buffer, StatusEffectType type) {
  return Sum<&StatusEffectData::value>(buffer, type);
}

float StatusEffectExtensions::GetValue2(const Buffer& buffer, StatusEffectType type) {
  return Sum<&StatusEffectData::value2>(buffer, type);
}

float StatusEffectExtensions::GetValue3(const Buffer& buffer, StatusEffectType type) {
  return Sum<&StatusEffectData::value3>(buffer, type);
}
