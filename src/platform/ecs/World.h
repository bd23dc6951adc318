#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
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

  // Buffers. AddBuffer replaces an existing buffer with a new empty one.
  template <class T>
  DynamicBuffer<T> AddBuffer(Entity entity);
  template <class T>
  DynamicBuffer<T> GetBuffer(Entity entity) const;
  template <class T>
  bool HasBuffer(Entity entity) const;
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

  // Queries: With<A, Buffer<B>, Managed<C>...> and optionally Without<D...>.
  template <class... W>
  Query CreateQuery(With<W...>);
  template <class... W, class... N>
  Query CreateQuery(With<W...>, Without<N...>);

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

  // Query support: the matching entities in serial order, or only their number.
  void Collect(const Query& query, std::vector<Entity>* out, std::size_t* count) const;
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
  mutable std::vector<detail::PoolBase*> _queryWith;      // scratch of Collect
  mutable std::vector<detail::PoolBase*> _queryWithout;
  std::vector<std::vector<Entity>> _spareVectors;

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
    _pools[id] = std::make_unique<detail::Pool<Stored>>(kind, name);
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
void World::Remove(Entity entity) {
  auto* pool = PoolAt(TypeIdOf<T>());
  if (pool && Exists(entity)) {
    pool->Erase(static_cast<std::uint32_t>(entity.index));
  }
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

template <class T>
void Query::ToComponentArray(std::vector<T>& out) const {
  out.clear();
  Snapshot entities = Entities();
  out.reserve(entities.Size());
  for (Entity entity : entities) {
    out.push_back(_world->Get<T>(entity));
  }
}

}  // namespace ecs
