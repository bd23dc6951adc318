#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ecs/ComponentPool.h"
#include "platform/ecs/DynamicBuffer.h"
#include "platform/ecs/EcsError.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Query.h"
#include "platform/ecs/TypeInfo.h"

namespace ecs {

class System;

// The normal systems run first, in the order they were added; then the late ones.
enum class UpdateGroup { Normal, Late };

// A deterministic entity world. Every entity gets a creation serial, and every query lists entities
// in ascending serial, whatever components came and went: the same creations and removals give the
// same order on every client. Worlds share nothing, so two battles can run in one process.
//
// Kinds of data an entity carries:
// - components: trivially copyable records, copied in and out whole (Add, Set, Get);
// - tags: empty records, present or not;
// - buffers: a growable list of one element type (AddBuffer, GetBuffer);
// - managed references: a shared or weak pointer to an object outside the world, or a boxed copy of
//   a value that is not a plain record (AddManaged).
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Entities.
  Entity CreateEntity();
  template <class First, class... Rest>
  Entity CreateEntity(const First& first, const Rest&... rest);
  // Destroys the entity with everything it carries; false when it no longer exists.
  bool DestroyEntity(Entity entity);
  bool Exists(Entity entity) const {
    auto index = static_cast<std::uint32_t>(entity.index);
    return entity.index > 0 && index < _versions.size() && _versions[index] == entity.version &&
           _serials[index] != 0;
  }
  // The creation serial: 1 for the first entity, then one more for each entity made.
  std::uint64_t Serial(Entity entity) const;
  std::size_t EntityCount() const { return _entityCount; }

  // Components and tags. Add overwrites (a tag is simply present); Set needs the component present;
  // Get copies it out. Remove of an absent component, or on a gone entity, does nothing.
  template <class T>
  void Add(Entity entity, const T& value = T{});
  template <class T>
  void Set(Entity entity, const T& value);
  template <class T>
  T Get(Entity entity) const;
  template <class T>
  bool Has(Entity entity) const;
  template <class T>
  void Remove(Entity entity);
  // The stored component itself, for a look without a copy; null when the entity is gone or lacks
  // it. Valid until the next change to the world's components of T.
  template <class T>
  const T* Find(Entity entity) const;

  // Buffers. AddBuffer replaces an existing buffer with a new empty one.
  template <class T>
  DynamicBuffer<T> AddBuffer(Entity entity);
  template <class T>
  DynamicBuffer<T> GetBuffer(Entity entity) const;
  template <class T>
  bool HasBuffer(Entity entity) const;
  // The elements of the entity's buffer for a look, empty when it has none; valid until the buffer
  // or the world's buffers of T change.
  template <class T>
  std::span<const T> BufferView(Entity entity) const;
  template <class T>
  void RemoveBuffer(Entity entity);

  // Managed references. A weak one reads empty once its object is gone; the entity keeps the slot.
  // Several entities given the same shared pointer share one object.
  template <class T>
  void AddManaged(Entity entity, std::shared_ptr<T> object);
  template <class T>
  void AddManaged(Entity entity, std::weak_ptr<T> object);
  // Boxes a copy of a value (an engine handle to a scene object, a presentation record with
  // references in it); GetManaged<T> hands out that box.
  template <class T>
    requires(!detail::IsSmartPointer<T>::value)
  void AddManaged(Entity entity, T value);
  // The referenced object; empty when a weak reference expired. Throws when the entity has none.
  template <class T>
  std::shared_ptr<T> GetManaged(Entity entity) const;
  // Like GetManaged, but empty instead of throwing when the entity or the reference is missing.
  template <class T>
  std::shared_ptr<T> FindManaged(Entity entity) const;
  template <class T>
  bool HasManaged(Entity entity) const;
  template <class T>
  void RemoveManaged(Entity entity);

  // For a reader that keeps its own view of some values of component T (an index, say): from
  // TrackWrites<T> on, TakeWrites<T> hands over the indexes of the entities whose T was added or
  // written (also through a walk) since the last call, in write order, repeats included. False when
  // more piled up than are kept: then the list is empty and the reader looks at everything again.
  template <class T>
  void TrackWrites();
  template <class T>
  bool TakeWrites(std::vector<std::uint32_t>& indexes);
  // The handle of the live entity at `index`; null when there is none.
  Entity EntityAt(std::uint32_t index) const {
    return index > 0 && index < _versions.size() && _serials[index] != 0
               ? Entity{static_cast<std::int32_t>(index), _versions[index]}
               : Entity::Null;
  }

  // Queries: With<A, Buffer<B>, Managed<C>...> and optionally Without<D...>.
  template <class... W>
  Query CreateQuery(With<W...>);
  template <class... W, class... N>
  Query CreateQuery(With<W...>, Without<N...>);
  // The world's own query of those keys, made on first use and kept as long as the world: a helper
  // that asks the same question again and again keeps the answer worked out before.
  template <class... W, class... N>
  const Query& SharedQuery(With<W...>, Without<N...> = {});

  // Systems. The world owns them; they are created in place and told OnCreate.
  template <class S, class... Args>
  S& AddSystem(UpdateGroup group, Args&&... args);
  // The first system of type S, or nullptr.
  template <class S>
  S* GetSystem() const;

  // Runs the normal group, then the late group. Each enabled system runs OnUpdate and then its
  // command buffer is played back, before the next system starts. A failure is reported to the
  // error handler; what the system recorded before it is still played back, and the next system
  // runs.
  void Update();
  void Update(UpdateGroup group);

  // Receives every failure of a system's update or playback. The default writes to the game log.
  using ErrorHandler = std::function<void(System& system, std::exception_ptr error)>;
  void SetErrorHandler(ErrorHandler handler);

  // Expires when the world is destroyed: for objects that may outlive it (EntityLink).
  std::weak_ptr<const void> LifetimeToken() const { return _lifetime; }

 private:
  friend class Query;
  friend class Snapshot;

  std::uint32_t Require(Entity entity) const;
  [[noreturn]] void ThrowMissing(Entity entity, std::string_view kind, std::string_view name) const;

  template <class Key, class Stored>
  detail::Pool<Stored>& PoolFor(std::string_view kind, std::string_view name);
  template <class Key, class Stored>
  detail::Pool<Stored>* FindPool() const;
  // The pool and slot holding the entity's value; throws when the entity or the value is missing.
  template <class Key, class Stored>
  std::pair<detail::Pool<Stored>*, std::uint32_t> Locate(Entity entity, std::string_view kind,
                                                         std::string_view name) const;
  template <class T>
  void PutManaged(Entity entity, detail::ManagedRef ref);
  detail::PoolBase* PoolAt(std::uint32_t typeId) const {
    return typeId < _pools.size() ? _pools[typeId].get() : nullptr;
  }

  // Query support: the matching entities in serial order with their slots; bringing an answer
  // worked out before up to date (copied first while a walk holds it), or telling that it cannot be.
  void Collect(const Query& query, Query::Cache& cache) const;
  enum class Followed { Unchanged, Changed, Lost };
  Followed Follow(const Query& query, std::shared_ptr<Query::Cache>& cache) const;
  // Lists or drops the entity of a change as it matches now; true when the list changed.
  bool Reconcile(const Query& query, Query::Cache& cache, std::uint32_t index, std::uint64_t serial) const;
  bool StillMatches(const Query& query, Entity entity) const;
  // Moves on with every pool's layout: a walk that sees it move checks each entity before its turn.
  std::uint64_t LayoutChanges() const { return _layoutChanges; }
  std::vector<Entity> BorrowVector();
  void ReturnVector(std::vector<Entity> entities);

  void RunSystem(System& system);
  void Report(System& system, std::exception_ptr error);
  void AdoptSystem(std::unique_ptr<System> system, UpdateGroup group, std::string_view name);

  std::vector<std::int32_t> _versions;   // per index
  std::vector<std::uint64_t> _serials;   // per index; 0 while the index is free
  std::vector<std::uint32_t> _free;      // free indexes, reused last-freed first
  std::uint64_t _nextSerial = 1;
  std::size_t _entityCount = 0;

  std::vector<std::unique_ptr<detail::PoolBase>> _pools;  // by TypeIdOf
  std::uint64_t _layoutChanges = 0;                       // shared by the pools
  mutable std::vector<detail::PoolBase*> _queryWith;      // scratch of Collect
  std::vector<std::vector<Entity>> _spareVectors;
  std::vector<std::unique_ptr<Query>> _sharedQueries;

  std::vector<std::unique_ptr<System>> _normalSystems;
  std::vector<std::unique_ptr<System>> _lateSystems;
  ErrorHandler _errorHandler;

  std::shared_ptr<const int> _lifetime;
};

}  // namespace ecs

// ---- templates ----

namespace ecs {

namespace detail {

inline constexpr std::string_view kComponent = "component";
inline constexpr std::string_view kBuffer = "buffer";
inline constexpr std::string_view kManaged = "managed reference";

template <class T>
struct IsStorageMarker : std::false_type {};
template <class T>
struct IsStorageMarker<Buffer<T>> : std::true_type {};
template <class T>
struct IsStorageMarker<Managed<T>> : std::true_type {};

template <class T>
constexpr void CheckComponentType() {
  static_assert(std::is_trivially_copyable_v<T>,
                "components are plain records: use a buffer or a managed reference for anything else");
  static_assert(!IsStorageMarker<T>::value, "Buffer<T> and Managed<T> name storage in queries only");
}

}  // namespace detail

template <class First, class... Rest>
Entity World::CreateEntity(const First& first, const Rest&... rest) {
  Entity entity = CreateEntity();
  Add(entity, first);
  (Add(entity, rest), ...);
  return entity;
}

template <class Key, class Stored>
detail::Pool<Stored>& World::PoolFor(std::string_view kind, std::string_view name) {
  std::uint32_t id = TypeIdOf<Key>();
  if (id >= _pools.size()) {
    _pools.resize(id + 1);
  }
  if (!_pools[id]) {
    _pools[id] = std::make_unique<detail::Pool<Stored>>(kind, name, &_layoutChanges);
  }
  return static_cast<detail::Pool<Stored>&>(*_pools[id]);
}

template <class Key, class Stored>
detail::Pool<Stored>* World::FindPool() const {
  return static_cast<detail::Pool<Stored>*>(PoolAt(TypeIdOf<Key>()));
}

template <class Key, class Stored>
std::pair<detail::Pool<Stored>*, std::uint32_t> World::Locate(Entity entity, std::string_view kind,
                                                                std::string_view name) const {
  std::uint32_t index = Require(entity);
  auto* pool = FindPool<Key, Stored>();
  std::uint32_t slot = pool ? pool->SlotOf(index) : detail::PoolBase::kNone;
  if (slot == detail::PoolBase::kNone) {
    ThrowMissing(entity, kind, name);
  }
  return {pool, slot};
}

template <class T>
void World::Add(Entity entity, const T& value) {
  detail::CheckComponentType<T>();
  std::uint32_t index = Require(entity);
  PoolFor<T, T>(detail::kComponent, kTypeName<T>).Put(index, _serials[index], value);
}

template <class T>
void World::Set(Entity entity, const T& value) {
  detail::CheckComponentType<T>();
  auto [pool, slot] = Locate<T, T>(entity, detail::kComponent, kTypeName<T>);
  if constexpr (!std::is_empty_v<T>) {
    pool->At(slot) = value;
  }
  pool->NoteWrite(static_cast<std::uint32_t>(entity.index));
}

template <class T>
T World::Get(Entity entity) const {
  detail::CheckComponentType<T>();
  auto [pool, slot] = Locate<T, T>(entity, detail::kComponent, kTypeName<T>);
  if constexpr (std::is_empty_v<T>) {
    return T{};
  } else {
    return pool->At(slot);
  }
}

template <class T>
bool World::Has(Entity entity) const {
  auto* pool = PoolAt(TypeIdOf<T>());
  return pool && Exists(entity) && pool->Contains(static_cast<std::uint32_t>(entity.index));
}

template <class T>
const T* World::Find(Entity entity) const {
  static_assert(!std::is_empty_v<T>, "a tag has no value to look at");
  auto* pool = FindPool<T, T>();
  if (!pool || !Exists(entity)) {
    return nullptr;
  }
  const std::uint32_t slot = pool->SlotOf(static_cast<std::uint32_t>(entity.index));
  return slot == detail::PoolBase::kNone ? nullptr : &pool->At(slot);
}

template <class T>
std::span<const T> World::BufferView(Entity entity) const {
  auto* pool = FindPool<Buffer<T>, std::shared_ptr<detail::BufferBox<T>>>();
  if (!pool || !Exists(entity)) {
    return {};
  }
  const std::uint32_t slot = pool->SlotOf(static_cast<std::uint32_t>(entity.index));
  if (slot == detail::PoolBase::kNone || !pool->At(slot)) {
    return {};
  }
  return pool->At(slot)->items;
}

template <class T>
void World::Remove(Entity entity) {
  auto* pool = PoolAt(TypeIdOf<T>());
  if (pool && Exists(entity)) {
    pool->Erase(static_cast<std::uint32_t>(entity.index));
  }
}

template <class T>
void World::TrackWrites() {
  detail::CheckComponentType<T>();
  PoolFor<T, T>(detail::kComponent, kTypeName<T>).TrackWrites();
}

template <class T>
bool World::TakeWrites(std::vector<std::uint32_t>& indexes) {
  auto* pool = FindPool<T, T>();
  if (!pool) {
    indexes.clear();
    return true;
  }
  return pool->TakeWrites(indexes);
}

template <class T>
DynamicBuffer<T> World::AddBuffer(Entity entity) {
  detail::CheckComponentType<T>();
  std::uint32_t index = Require(entity);
  auto box = std::make_shared<detail::BufferBox<T>>();
  PoolFor<Buffer<T>, std::shared_ptr<detail::BufferBox<T>>>(detail::kBuffer, kTypeName<T>)
      .Put(index, _serials[index], box);
  return DynamicBuffer<T>(std::move(box));
}

template <class T>
DynamicBuffer<T> World::GetBuffer(Entity entity) const {
  auto [pool, slot] =
      Locate<Buffer<T>, std::shared_ptr<detail::BufferBox<T>>>(entity, detail::kBuffer, kTypeName<T>);
  return DynamicBuffer<T>(pool->At(slot));
}

template <class T>
bool World::HasBuffer(Entity entity) const {
  return Has<Buffer<T>>(entity);
}

template <class T>
void World::RemoveBuffer(Entity entity) {
  Remove<Buffer<T>>(entity);
}

template <class T>
void World::PutManaged(Entity entity, detail::ManagedRef ref) {
  std::uint32_t index = Require(entity);
  PoolFor<Managed<T>, detail::ManagedRef>(detail::kManaged, kTypeName<T>)
      .Put(index, _serials[index], std::move(ref));
}

template <class T>
void World::AddManaged(Entity entity, std::shared_ptr<T> object) {
  PutManaged<T>(entity, detail::ManagedRef{std::move(object), {}});
}

template <class T>
void World::AddManaged(Entity entity, std::weak_ptr<T> object) {
  PutManaged<T>(entity, detail::ManagedRef{{}, std::move(object)});
}

template <class T>
  requires(!detail::IsSmartPointer<T>::value)
void World::AddManaged(Entity entity, T value) {
  PutManaged<T>(entity, detail::ManagedRef{std::make_shared<T>(std::move(value)), {}});
}

template <class T>
std::shared_ptr<T> World::GetManaged(Entity entity) const {
  auto [pool, slot] = Locate<Managed<T>, detail::ManagedRef>(entity, detail::kManaged, kTypeName<T>);
  const detail::ManagedRef& ref = pool->At(slot);
  // The pool is keyed by Managed<T>, so the erased pointer is a T.
  return std::static_pointer_cast<T>(ref.strong ? ref.strong : ref.weak.lock());
}

template <class T>
std::shared_ptr<T> World::FindManaged(Entity entity) const {
  return HasManaged<T>(entity) ? GetManaged<T>(entity) : nullptr;
}

template <class T>
bool World::HasManaged(Entity entity) const {
  return Has<Managed<T>>(entity);
}

template <class T>
void World::RemoveManaged(Entity entity) {
  Remove<Managed<T>>(entity);
}

template <class... W>
Query World::CreateQuery(With<W...> with) {
  return CreateQuery(with, Without<>{});
}

template <class... W, class... N>
Query World::CreateQuery(With<W...>, Without<N...>) {
  static_assert(sizeof...(W) > 0, "a query needs at least one included key");
  return Query(*this, {TypeIdOf<W>()...}, {TypeIdOf<N>()...});
}

template <class... W, class... N>
const Query& World::SharedQuery(With<W...>, Without<N...>) {
  static_assert(sizeof...(W) > 0, "a query needs at least one included key");
  const std::array<std::uint32_t, sizeof...(W)> with{TypeIdOf<W>()...};
  const std::array<std::uint32_t, sizeof...(N)> without{TypeIdOf<N>()...};
  for (const std::unique_ptr<Query>& query : _sharedQueries) {
    if (std::equal(with.begin(), with.end(), query->_with.begin(), query->_with.end()) &&
        std::equal(without.begin(), without.end(), query->_without.begin(), query->_without.end())) {
      return *query;
    }
  }
  return *_sharedQueries.emplace_back(std::make_unique<Query>(CreateQuery(With<W...>{}, Without<N...>{})));
}

template <class S, class... Args>
S& World::AddSystem(UpdateGroup group, Args&&... args) {
  auto system = std::make_unique<S>(std::forward<Args>(args)...);
  S& added = *system;
  AdoptSystem(std::move(system), group, kTypeName<S>);
  return added;
}

template <class S>
S* World::GetSystem() const {
  for (const auto* list : {&_normalSystems, &_lateSystems}) {
    for (const auto& system : *list) {
      if (auto* found = dynamic_cast<S*>(system.get())) {
        return found;
      }
    }
  }
  return nullptr;
}

namespace detail {

// Keeps the visited pools from growing while a walk holds references into them.
template <std::size_t N>
struct WalkPins {
  explicit WalkPins(std::array<PoolBase*, N> visited) : pools(visited) {
    for (PoolBase* pool : pools) pool->BeginWalk();
  }
  ~WalkPins() {
    for (PoolBase* pool : pools) pool->EndWalk();
  }
  WalkPins(const WalkPins&) = delete;
  WalkPins& operator=(const WalkPins&) = delete;
  std::array<PoolBase*, N> pools;
};

}  // namespace detail

template <class... T, class F>
void Query::ForEach(F&& fn) const {
  static_assert(sizeof...(T) > 0, "name the components the walk visits");
  static_assert(((!std::is_empty_v<T>)&&...), "a tag has no value to visit");
  World& world = Owner();
  // Held for the walk: the query asked again meanwhile answers into a cache of its own.
  const std::shared_ptr<Cache> cache = Matches();
  if (cache->entities.empty()) {
    return;
  }
  constexpr std::size_t kVisited = sizeof...(T);
  const std::array<std::size_t, kVisited> columns{ColumnOf(TypeIdOf<std::remove_const_t<T>>())...};
  const std::tuple<detail::Pool<std::remove_const_t<T>>*...> pools{
      world.FindPool<std::remove_const_t<T>, std::remove_const_t<T>>()...};
  [&]<std::size_t... K>(std::index_sequence<K...>) {
    detail::WalkPins<kVisited> pins({std::get<K>(pools)...});
    // Writes through a reference are writes too, for a pool that tracks them.
    const bool noteWrites = ((!std::is_const_v<T> && std::get<K>(pools)->TracksWrites()) || ...);
    // Nothing moves while the pools are pinned: the storage and the slot lists are read directly.
    const std::tuple<std::remove_const_t<T>*...> data{std::get<K>(pools)->Data()...};
    const std::array<const std::uint32_t*, kVisited> slots{cache->slots[columns[K]].data()...};
    const Entity* entities = cache->entities.data();
    const std::size_t count = cache->entities.size();
    const std::uint64_t layout = world.LayoutChanges();
    for (std::size_t i = 0; i < count; ++i) {
      const Entity entity = entities[i];
      if (world.LayoutChanges() != layout && !world.StillMatches(*this, entity)) [[unlikely]] {
        continue;
      }
      if (noteWrites) [[unlikely]] {
        ((std::is_const_v<T> ? void() : std::get<K>(pools)->NoteWrite(static_cast<std::uint32_t>(entity.index))),
         ...);
      }
      fn(entity, static_cast<T&>(std::get<K>(data)[slots[K][i]])...);
    }
  }(std::index_sequence_for<T...>{});
}

template <class T>
void Query::ToComponentArray(std::vector<T>& out) const {
  out.clear();
  if constexpr (!std::is_empty_v<T>) {
    if (std::find(_with.begin(), _with.end(), TypeIdOf<T>()) != _with.end()) {
      out.reserve(Count());
      ForEach<const T>([&out](Entity, const T& value) { out.push_back(value); });
      return;
    }
  }
  Snapshot entities = Entities();
  out.reserve(entities.Size());
  for (Entity entity : entities) {
    out.push_back(_world->Get<T>(entity));
  }
}

}  // namespace ecs
