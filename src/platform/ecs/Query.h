#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/ecs/Entity.h"

namespace ecs {

class World;

// The entities a query matched at one moment, in ascending creation serial. It is a copy: entities
// made afterwards are not in it, and one destroyed afterwards stays listed (test with
// World::Exists). Its vector goes back to the world for reuse when the snapshot ends, so the world
// must outlive it.
class Snapshot {
 public:
  Snapshot(Snapshot&& other) noexcept;
  Snapshot& operator=(Snapshot&&) = delete;
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;
  ~Snapshot();

  std::size_t Size() const { return _entities.size(); }
  bool IsEmpty() const { return _entities.empty(); }
  Entity operator[](std::size_t i) const { return _entities[i]; }
  const Entity* begin() const { return _entities.data(); }
  const Entity* end() const { return _entities.data() + _entities.size(); }

 private:
  friend class Query;
  Snapshot(World& world, std::vector<Entity> entities) : _world(&world), _entities(std::move(entities)) {}

  World* _world;
  std::vector<Entity> _entities;
};

// Entities that have every included key and none of the excluded ones. Made by
// World::CreateQuery; a plain value that refers to its world, which must outlive it.
class Query {
 public:
  Query() = default;

  Snapshot Entities() const;
  std::size_t Count() const;
  bool IsEmpty() const { return Count() == 0; }

  // The component of every matched entity, in the snapshot's order, into `out` (cleared first).
  template <class T>
  void ToComponentArray(std::vector<T>& out) const;

 private:
  friend class World;
  Query(World& world, std::vector<std::uint32_t> with, std::vector<std::uint32_t> without)
      : _world(&world), _with(std::move(with)), _without(std::move(without)) {}

  World& Owner() const;

  World* _world = nullptr;
  std::vector<std::uint32_t> _with;
  std::vector<std::uint32_t> _without;
};

}  // namespace ecs
