#pragma once

#include "platform/ecs/World.h"

// Marks a one-shot request entity; the system that consumes the request destroys it.
struct Signal {
  // A new request entity carrying `data` and the tag.
  template <class T>
  static void Dispatch(ecs::World& world, const T& data) {
    const ecs::Entity entity = world.CreateEntity();
    world.Add(entity, data);
    world.Add(entity, Signal{});
  }
};
