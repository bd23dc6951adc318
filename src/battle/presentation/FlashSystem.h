#pragma once

#include "platform/ecs/Query.h"
#include "platform/ecs/System.h"

// Tints a character with its FlashComponent's colour for the flash's duration, then clears the
// tint and the component.
class FlashSystem final : public ecs::System {
 protected:
  void OnCreate(ecs::World& world) override;
  void OnUpdate(ecs::World& world) override;

 private:
  ecs::Query _flashGroup;
};
