#include "platform/ecs/World.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/ecs/System.h"

namespace ecs {

World::World() : _lifetime(std::make_shared<const int>(0)) {
  // Index 0 is the null entity's and never used.
  _versions.push_back(0);
  _serials.push_back(0);
}

World::~World() {
  _lifetime.reset();
  for (auto* list : {&_lateSystems, &_normalSystems}) {
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
      try {
        (*it)->OnDestroy(*this);
      } catch (...) {
        Report(**it, std::current_exception());
      }
    }
  }
  _lateSystems.clear();
  _normalSystems.clear();
  // Managed objects may look at the world while they go; let them find it empty of pools one by one.
  for (auto& pool : _pools) {
    pool.reset();
  }
}

Entity World::CreateEntity() {
  std::uint32_t index;
  if (!_free.empty()) {
    index = _free.back();
    _free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(_versions.size());
    _versions.push_back(0);
    _serials.push_back(0);
  }
  // Versions stay positive and skip 0, so no live handle equals the null one.
  std::int32_t version = _versions[index] == INT32_MAX ? 1 : _versions[index] + 1;
  _versions[index] = version;
  _serials[index] = _nextSerial++;
  ++_entityCount;
  return Entity{static_cast<std::int32_t>(index), version};
}

bool World::DestroyEntity(Entity entity) {
  if (!Exists(entity)) {
    return false;
  }
  auto index = static_cast<std::uint32_t>(entity.index);
  // Gone before its data is released, so a destructor that reaches back sees it gone; the index is
  // free only afterwards, so an entity such a destructor makes cannot take it and lose its data.
  _serials[index] = 0;
  --_entityCount;
  for (std::size_t i = 0; i < _pools.size(); ++i) {
    if (auto* pool = _pools[i].get()) {
      pool->Erase(index);
    }
  }
  _free.push_back(index);
  return true;
}

std::uint64_t World::Serial(Entity entity) const {
  return _serials[Require(entity)];
}

std::uint32_t World::Require(Entity entity) const {
  if (!Exists(entity)) {
    throw EcsError("entity " + ToString(entity) + " does not exist");
  }
  return static_cast<std::uint32_t>(entity.index);
}

void World::ThrowMissing(Entity entity, std::string_view kind, std::string_view name) const {
  throw EcsError("entity " + ToString(entity) + " has no " + std::string(kind) + " " + std::string(name));
}

void World::Collect(const Query& query, Query::Cache& cache) const {
  cache.marks.clear();
  cache.entities.clear();
  cache.serials.clear();
  cache.slots.resize(query._with.size());
  for (auto& column : cache.slots) column.clear();
  cache.built = true;
  // Walk the smallest included pool; the others are only asked whether they hold the entity.
  _queryWith.clear();
  detail::PoolBase* driver = nullptr;
  bool none = false;
  for (std::uint32_t id : query._with) {
    detail::PoolBase* pool = PoolAt(id);
    if (!pool || pool->Count() == 0) {
      none = true;
    } else if (!driver || pool->Count() < driver->Count()) {
      driver = pool;
    }
    _queryWith.push_back(pool);
  }
  // Ordered first: that may move the driver's slots, and the marks noted are those of the slots.
  const std::vector<std::uint32_t>* indices = none ? nullptr : &driver->Prepare();
  for (const auto* keys : {&query._with, &query._without}) {
    for (std::uint32_t id : *keys) {
      const detail::PoolBase* pool = PoolAt(id);
      cache.marks.push_back(pool ? Query::KeyMark{pool->ChangeCount(), pool->Reorders()} : Query::KeyMark{});
    }
  }
  cache.seen = _layoutChanges;
  if (none) {
    return;
  }
  for (std::uint32_t index : *indices) {
    bool match = true;
    for (const detail::PoolBase* pool : _queryWith) {
      if (pool != driver && !pool->Contains(index)) {
        match = false;
        break;
      }
    }
    for (std::size_t i = 0; match && i < query._without.size(); ++i) {
      const detail::PoolBase* pool = PoolAt(query._without[i]);
      match = !pool || !pool->Contains(index);
    }
    if (match) {
      cache.entities.push_back(Entity{static_cast<std::int32_t>(index), _versions[index]});
      cache.serials.push_back(_serials[index]);
      for (std::size_t k = 0; k < _queryWith.size(); ++k) cache.slots[k].push_back(_queryWith[k]->SlotOf(index));
    }
  }
}

World::Followed World::Follow(const Query& query, std::shared_ptr<Query::Cache>& cache) const {
  if (cache->seen == _layoutChanges) {
    return Followed::Unchanged;
  }
  const std::size_t included = query._with.size();
  const std::size_t keys = included + query._without.size();
  const auto keyAt = [&](std::size_t k) { return k < included ? query._with[k] : query._without[k - included]; };
  bool behind = false;
  for (std::size_t k = 0; k < keys; ++k) {
    const detail::PoolBase* pool = PoolAt(keyAt(k));
    if (!pool) continue;
    const Query::KeyMark& mark = cache->marks[k];
    // The slots noted for an included key hold once its pool reordered them.
    if (k < included && pool->Reorders() != mark.reorders) return Followed::Lost;
    if (pool->ChangeCount() != mark.changes) {
      if (!pool->ChangesFrom(mark.changes)) return Followed::Lost;
      behind = true;
    }
  }
  if (behind && cache.use_count() > 1) {
    cache = std::make_shared<Query::Cache>(*cache);
  }
  Query::Cache& current = *cache;
  bool changed = false;
  for (std::size_t k = 0; behind && k < keys; ++k) {
    const detail::PoolBase* pool = PoolAt(keyAt(k));
    if (!pool) continue;
    Query::KeyMark& mark = current.marks[k];
    const std::uint64_t count = pool->ChangeCount();
    const detail::PoolBase::Change* changes = pool->ChangesFrom(mark.changes);
    for (std::uint64_t i = 0; i < count - mark.changes; ++i) {
      changed = Reconcile(query, current, changes[i].index, changes[i].serial) || changed;
    }
    mark.changes = count;
  }
  current.seen = _layoutChanges;
  return changed ? Followed::Changed : Followed::Unchanged;
}

bool World::Reconcile(const Query& query, Query::Cache& cache, std::uint32_t index, std::uint64_t serial) const {
  // A change names the entity by its serial: an index may have been freed and taken again since.
  const auto at = std::lower_bound(cache.serials.begin(), cache.serials.end(), serial);
  const auto pos = static_cast<std::size_t>(at - cache.serials.begin());
  const bool listed = at != cache.serials.end() && *at == serial;
  const bool live = serial != 0 && index < _serials.size() && _serials[index] == serial;
  const Entity entity{static_cast<std::int32_t>(index), live ? _versions[index] : 0};
  const bool matches = live && StillMatches(query, entity);
  const auto offset = static_cast<std::ptrdiff_t>(pos);
  if (listed && matches) {
    // It may have left a key and come back, into another slot.
    for (std::size_t k = 0; k < query._with.size(); ++k) cache.slots[k][pos] = PoolAt(query._with[k])->SlotOf(index);
    return false;
  }
  if (listed) {
    cache.entities.erase(cache.entities.begin() + offset);
    cache.serials.erase(cache.serials.begin() + offset);
    for (auto& column : cache.slots) column.erase(column.begin() + offset);
    return true;
  }
  if (!matches) {
    return false;
  }
  cache.entities.insert(cache.entities.begin() + offset, entity);
  cache.serials.insert(cache.serials.begin() + offset, serial);
  for (std::size_t k = 0; k < query._with.size(); ++k) {
    cache.slots[k].insert(cache.slots[k].begin() + offset, PoolAt(query._with[k])->SlotOf(index));
  }
  return true;
}

bool World::StillMatches(const Query& query, Entity entity) const {
  if (!Exists(entity)) {
    return false;
  }
  const auto index = static_cast<std::uint32_t>(entity.index);
  for (std::uint32_t id : query._with) {
    const detail::PoolBase* pool = PoolAt(id);
    if (!pool || !pool->Contains(index)) {
      return false;
    }
  }
  for (std::uint32_t id : query._without) {
    const detail::PoolBase* pool = PoolAt(id);
    if (pool && pool->Contains(index)) {
      return false;
    }
  }
  return true;
}

std::vector<Entity> World::BorrowVector() {
  if (_spareVectors.empty()) {
    return {};
  }
  std::vector<Entity> entities = std::move(_spareVectors.back());
  _spareVectors.pop_back();
  return entities;
}

void World::ReturnVector(std::vector<Entity> entities) {
  entities.clear();
  _spareVectors.push_back(std::move(entities));
}

void World::AdoptSystem(std::unique_ptr<System> system, UpdateGroup group, std::string_view name) {
  system->_world = this;
  system->_name = name;
  system->OnCreate(*this);
  (group == UpdateGroup::Late ? _lateSystems : _normalSystems).push_back(std::move(system));
}

void World::Update() {
  Update(UpdateGroup::Normal);
  Update(UpdateGroup::Late);
}

void World::Update(UpdateGroup group) {
  auto& list = group == UpdateGroup::Late ? _lateSystems : _normalSystems;
  // Systems added while the group runs wait for the next update.
  std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (list[i]->Enabled()) {
      RunSystem(*list[i]);
    }
  }
}

void World::RunSystem(System& system) {
  try {
    system.OnUpdate(*this);
  } catch (...) {
    Report(system, std::current_exception());
  }
  // Played back even after a failure: the system's direct changes stand, and its recorded ones
  // belong with them (dropping them would, say, leave a used-up task to run again).
  try {
    system._commands.Playback(*this);
  } catch (...) {
    Report(system, std::current_exception());
  }
}

void World::Report(System& system, std::exception_ptr error) {
  if (_errorHandler) {
    _errorHandler(system, error);
    return;
  }
  std::string what = "unknown failure";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  eng::Log::Error("entity system " + std::string(system.Name()) + " failed: " + what);
}

void World::SetErrorHandler(ErrorHandler handler) {
  _errorHandler = std::move(handler);
}

}  // namespace ecs
