#pragma once

#include "platform/ecs/Query.h"
#include "platform/ecs/System.h"

// Fades a character out as its CharacterFadeComponent says: after the delay, from `from` to `to`
// over the duration. The finished fade stays on the entity.
class CharacterFadeSystem final : public ecs::System {
 protected:
  void OnCreate(ecs::World& world) override;
  void OnUpdate(ecs::World& world) override;

 private:
  ecs::Query _fadeGroup;
};
