/*
 * Answers questions about a unit's status effects from its effect buffer. Has walks the elements
 * and stops at the first match, while the three value lookups share one template that checks for
 * the buffer before StatusEffectExtensions does the summing.
 */
#include "battle/simulation/rules/UnitEffects.h"

#include <algorithm>

#include "battle/simulation/StatusEffectExtensions.h"
#include "platform/ecs/World.h"

namespace {

template <float (*Sum)(const StatusEffectExtensions::Buffer&, StatusEffectType)>
float SumOf(const ecs::World& world, ecs::Entity unit, StatusEffectType type) {
  // GetBuffer is reached only once the buffer is known to exist; without one the sum is 0.
  if (!world.HasBuffer<StatusEffectData>(unit)) return 0.0f;
  return Sum(world.GetBuffer<StatusEffectData>(unit), type);
}

}  // namespace

bool UnitEffects::Has(const ecs::World& world, ecs::Entity unit, std::initializer_list<StatusEffectType> types) {
  // Asked for every unit every tick: a look at the elements, without a handle to the buffer.
  for (const StatusEffectData& effect : world.BufferView<StatusEffectData>(unit)) {
    if (std::find(types.begin(), types.end(), effect.type) != types.end()) return true;
  }
  // An empty list of types also ends here, since it matches no effect.
  return false;
}

float UnitEffects::Value(const ecs::World& world, ecs::Entity unit, StatusEffectType type) {
  return SumOf<&StatusEffectExtensions::GetValue>(world, unit, type);
}

float UnitEffects::Value2(const ecs::World& world, ecs::Entity unit, StatusEffectType type) {
  return SumOf<&StatusEffectExtensions::GetValue2>(world, unit, type);
}

float UnitEffects::Value3(const ecs::World& world, ecs::Entity unit, StatusEffectType type) {
  return SumOf<&StatusEffectExtensions::GetValue3>(world, unit, type);
}
