#pragma once

#include "platform/ecs/Entity.h"
#include "platform/math/Vector3.h"

// Presentation: the shield effect of a unit.
struct ShieldFxComponent {
  ecs::Entity owner;
  eng::Vector3 offset;
};
