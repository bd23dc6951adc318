/*
 * Answers a query from a cache of matches, which Matches() brings up to date before it is read.
 * The world either follows the changes since the last call or collects afresh. A fresh collection
 * raises the generation even if the list comes out the same.
 */
#include "platform/ecs/Query.h"

#include <utility>

#include "platform/ecs/World.h"

namespace ecs {

Snapshot Query::Entities() const {
  World& world = Owner();
  const std::shared_ptr<Cache>& cache = Matches();
  Snapshot snapshot(world, world.BorrowVector());
  snapshot._entities.assign(cache->entities.begin(), cache->entities.end());
  return snapshot;
}

std::size_t Query::Count() const { return Matches()->entities.size(); }

std::uint64_t Query::Generation() const {
  Matches();
  return _generation;
}

const std::shared_ptr<Query::Cache>& Query::Matches() const {
  World& world = Owner();
  if (_cache && _cache->built) {
    // Follow may put a copy into _cache when a walk still holds the old one, so _cache goes in by
    // reference.
    const World::Followed followed = world.Follow(*this, _cache);
    if (followed != World::Followed::Lost) {
      if (followed == World::Followed::Changed) ++_generation;
      return _cache;
    }
  }
  // A walk still reads the old answer.
  if (!_cache || _cache.use_count() > 1) {
    _cache = std::make_shared<Cache>();
  }
  world.Collect(*this, *_cache);
  ++_generation;
  return _cache;
}

std::size_t Query::ColumnOf(std::uint32_t typeId) const {
  for (std::size_t i = 0; i < _with.size(); ++i) {
    if (_with[i] == typeId) {
      // The position in _with is also the index into Cache::slots, which keeps one column per
      // included key.
      return i;
    }
  }
  throw EcsError("a walk may only visit the components its query includes");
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
  // A moved-from snapshot has a null world and gives nothing back.
  if (_world) {
    try {
      _world->ReturnVector(std::move(_entities));
    } catch (...) {
      // Only the reuse is lost; the next snapshot allocates its own vector.
    }
  }
}

}  // namespace ecs
