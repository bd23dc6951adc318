#pragma once

#include <initializer_list>

#include "foundation/balance/BalanceEnums.h"
#include "platform/ecs/Entity.h"

namespace ecs {
class World;
}  // namespace ecs

// A unit's status effects read through its entity. Rules hold copies of unit records, so they look
// the effects up by the record's owner; an entity without an effect buffer (gone, or never a unit)
// carries nothing.
class UnitEffects {
 public:
  static bool Has(const ecs::World& world, ecs::Entity unit, std::initializer_list<StatusEffectType> types);
  // The summed value, value2 or value3 of the unit's effects of one type; 0 without any.
  static float Value(const ecs::World& world, ecs::Entity unit, StatusEffectType type);
  static float Value2(const ecs::World& world, ecs::Entity unit, StatusEffectType type);
  static float Value3(const ecs::World& world, ecs::Entity unit, StatusEffectType type);
};
