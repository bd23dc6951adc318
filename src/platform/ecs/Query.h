#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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
// World::CreateQuery; a plain value that refers to its world, which must outlive it. It remembers
// its matches (with their storage slots) and, when asked again, follows the entities that joined or
// left one of its keys since, one by one; it works them out anew only when a pool it reads from
// reordered its storage or it fell too far behind. Asking every tick costs little.
class Query {
 public:
  Query() = default;
  // A copy asks the same question and keeps its own memory of the answer.
  Query(const Query& other) : _world(other._world), _with(other._with), _without(other._without) {}
  Query& operator=(const Query& other) {
    if (this != &other) {
      _world = other._world;
      _with = other._with;
      _without = other._without;
      _cache.reset();
      ++_generation;
    }
    return *this;
  }
  Query(Query&&) noexcept = default;
  Query& operator=(Query&&) noexcept = default;

  Snapshot Entities() const;
  std::size_t Count() const;
  // Moves on each time the matches are worked out again: while it stays, the entities (and their
  // order) are those of the last Entities().
  std::uint64_t Generation() const;
  bool IsEmpty() const { return Count() == 0; }

  // The component of every matched entity, in the snapshot's order, into `out` (cleared first).
  template <class T>
  void ToComponentArray(std::vector<T>& out) const;

  // Calls fn(entity, T&...) for every match in creation order, the components straight from their
  // storage; each T must be an included component, const when fn only reads it. fn may change
  // values, destroy entities and remove components (an entity that stops matching before its turn
  // is skipped), and add anything but a component of a type being walked, which would move the
  // storage under the references: that throws EcsError (use a command buffer).
  template <class... T, class F>
  void ForEach(F&& fn) const;

 private:
  friend class World;
  // How far the matches follow one key's pool: its changes taken in, and its reorders.
  struct KeyMark {
    std::uint64_t changes = 0;
    std::uint64_t reorders = 0;
  };
  struct Cache {
    std::vector<KeyMark> marks;  // per key, included keys first; all 0 for a pool not made yet
    std::vector<Entity> entities;
    std::vector<std::uint64_t> serials;             // of each match, ascending
    std::vector<std::vector<std::uint32_t>> slots;  // per included key in key order: each match's slot
    std::uint64_t seen = 0;                         // the world's layout changes when last followed
    bool built = false;
  };

  Query(World& world, std::vector<std::uint32_t> with, std::vector<std::uint32_t> without)
      : _world(&world), _with(std::move(with)), _without(std::move(without)) {}

  World& Owner() const;
  // The matches, brought up to date. A walk holds on to the cache it started with, so a new answer
  // goes into a new cache meanwhile.
  const std::shared_ptr<Cache>& Matches() const;
  std::size_t ColumnOf(std::uint32_t typeId) const;

  World* _world = nullptr;
  std::vector<std::uint32_t> _with;
  std::vector<std::uint32_t> _without;
  mutable std::shared_ptr<Cache> _cache;
  mutable std::uint64_t _generation = 0;
};

}  // namespace ecs
