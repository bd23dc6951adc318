#pragma once

#include "battle/simulation/rules/AoeViews.h"

// The area effects of a unit as its character's effect set has them; none for a unit without a
// character.
class CharacterAoeViews final : public AoeViews {
 public:
  AoeTemplates GetTemplates(const ecs::World& world, ecs::Entity owner) const override;
};
