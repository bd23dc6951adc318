#pragma once

#include <initializer_list>
#include <span>

#include "foundation/balance/StatusEffectData.h"
#include "platform/ecs/DynamicBuffer.h"

// Reading and editing a unit's buffer of status effects.
class StatusEffectExtensions {
 public:
  using Buffer = ecs::DynamicBuffer<StatusEffectData>;
  using Types = std::span<const StatusEffectType>;

  // Stun, Temptation, Bubble, Confuse and the four decreases.
  static bool IsDebuff(StatusEffectType type);
  // Crowd control: Stun, Bubble and Confuse.
  static bool IsCC(StatusEffectType type);

  static bool HasEffect(const Buffer& buffer, Types types);
  static bool HasEffect(const Buffer& buffer, std::initializer_list<StatusEffectType> types) {
    return HasEffect(buffer, Types(types.begin(), types.size()));
  }
  static bool Exists(const Buffer& buffer, int id);
  // False for a maxCount of 0 or less (no limit); otherwise whether maxCount entries of the type
  // are already there.
  static bool IsStatusEffectAlreadyFull(const Buffer& buffer, StatusEffectType type, int maxCount);
  // Removes every entry of the types, last to first; true when one went.
  static bool RemoveEffect(Buffer& buffer, Types types);
  static bool RemoveEffect(Buffer& buffer, std::initializer_list<StatusEffectType> types) {
    return RemoveEffect(buffer, Types(types.begin(), types.size()));
  }
  // The float sums of value, value2 or value3 over the entries of the type, in buffer order from 0.
  static float GetValue(const Buffer& buffer, StatusEffectType type);
  static float GetValue2(const Buffer& buffer, StatusEffectType type);
  static float GetValue3(const Buffer& buffer, StatusEffectType type);
};
