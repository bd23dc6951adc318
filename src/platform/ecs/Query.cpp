#include "platform/ecs/Query.h"

#include <utility>

#include "platform/ecs/World.h"

namespace ecs {

Snapshot Query::Entities() const {
  World& world = Owner();
  Snapshot snapshot(world, world.BorrowVector());
  world.Collect(*this, &snapshot._entities, nullptr);
  return snapshot;
}

std::size_t Query::Count() const {
  std::size_t count = 0;
  Owner().Collect(*this, nullptr, &count);
  return count;
}

World& Query::Owner() const {
  if (!_world) {
    throw EcsError("query used before World::CreateQuery made it");
  }
  return *_world;
}

Snapshot::Snapshot(Snapshot&& other) noexcept
    : _world(std::exchange(other._world, nullptr)), _entities(std::move(other._entities)) {}

Snapshot::~Snapshot() {
  if (_world) {
    try {
      _world->ReturnVector(std::move(_entities));
    } catch (...) {
      // Only the reuse is lost; the next snapshot allocates its own vector.
    }
  }
}

}  // namespace ecs
