#pragma once

#include "foundation/balance/StatusEffectData.h"
#include "platform/ecs/Entity.h"
#include "platform/math/Vector3.h"

// Presentation: the effect shown for one status effect of a unit.
struct StatusEffectFxComponent {
  ecs::Entity owner;
  eng::Vector3 offset;
  StatusEffectData statusEffect;
};
