#pragma once

#include "platform/ecs/Entity.h"

// Small records shaped like the battle's: plain values, tags and buffer elements.
namespace ecs_test {

struct Position {
  int x = 0;
  int y = 0;
  friend bool operator==(const Position&, const Position&) = default;
};

struct Health {
  int hp = 0;
  friend bool operator==(const Health&, const Health&) = default;
};

struct Target {
  ecs::Entity entity;
};

struct DeadTag {};
struct HeroTag {};

struct Lane {
  int id = 0;
  float depth = 0.0f;
  friend bool operator==(const Lane&, const Lane&) = default;
};

}  // namespace ecs_test
