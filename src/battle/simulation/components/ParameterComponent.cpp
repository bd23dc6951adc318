/*
 * Works out a unit's facing and whether it may attack another, combining the record with the
 * status effects of its owner. The effects are scanned on each call, so a copied record still
 * follows the effects of the moment, while its team, hp and position are those of the copy.
 */
#include "battle/simulation/components/ParameterComponent.h"

#include "battle/simulation/BattleUtils.h"
#include "battle/simulation/RecordFields.h"
#include "foundation/balance/StatusEffectData.h"
#include "platform/ecs/World.h"

namespace {

bool Carries(const ecs::World& world, ecs::Entity unit, StatusEffectType type) {
  for (const StatusEffectData& effect : world.BufferView<StatusEffectData>(unit)) {
    if (effect.type == type) return true;
  }
  return false;
}

}  // namespace

eng::Vector3 ParameterComponent::WorldPosition() const { return BattleUtils::ToWorld(position); }

float ParameterComponent::Direction(const ecs::World& world) const {
  return Carries(world, owner, StatusEffectType::Confuse) ? -orgDirection : orgDirection;
}

bool ParameterComponent::CanBeAttackTarget(const ecs::World& world, const ParameterComponent& val) const {
  // Repeats the cheap tests of the overload so that a friend or a dead unit costs no effect scan
  // in Direction.
  if (val.team == team || val.hp < 1) return false;
  return CanBeAttackTarget(world, val, Direction(world));
}

bool ParameterComponent::CanBeAttackTarget(const ecs::World& world, const ParameterComponent& val,
                                           float direction) const {
  if (val.team == team) return false;
  if (val.hp < 1) return false;
  if (val.unitType == UnitType::Nexus) {
    // A nexus is matched by its own flag alone; its isAir is not looked at.
    if (!HasFlag(targetingFilter, TargetingFilter::Nexus)) return false;
  } else if (!HasFlag(targetingFilter, val.isAir ? TargetingFilter::Air : TargetingFilter::Ground)) {
    return false;
  }
  // A unit at exactly the same x is never behind.
  if (direction <= 0.0f && val.position.x > position.x) return false;
  // From x 500 facing +1, a unit at 499 is refused and one at 500 passes.
  if (direction > 0.0f && val.position.x < position.x) return false;
  return !Carries(world, val.owner, StatusEffectType::Stealth);
}

bool ParameterComponent::operator==(const ParameterComponent& other) const { return SameRecord(*this, other); }

int ParameterComponent::GetHashCode() const { return static_cast<int>(RecordHashOf(*this)); }
