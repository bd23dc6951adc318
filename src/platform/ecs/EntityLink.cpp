/*
 * Ties one entity's life to a movable owner, testing the lifetime token before following the world
 * pointer, so a link may outlast its world.
 */
#include "platform/ecs/EntityLink.h"

#include <utility>

#include "platform/ecs/World.h"

namespace ecs {

EntityLink::EntityLink(World& world)
    : _world(&world), _worldAlive(world.LifetimeToken()), _entity(world.CreateEntity()) {}

EntityLink::~EntityLink() {
  Reset();
}

EntityLink::EntityLink(EntityLink&& other) noexcept
    : _world(std::exchange(other._world, nullptr)),
      _worldAlive(std::move(other._worldAlive)),
      _entity(std::exchange(other._entity, Entity::Null)) {}

EntityLink& EntityLink::operator=(EntityLink&& other) noexcept {
  if (this != &other) {
    // The entity held so far goes first; overwriting its handle would leave it in the world
    // without an owner.
    Reset();
    _world = std::exchange(other._world, nullptr);
    _worldAlive = std::move(other._worldAlive);
    _entity = std::exchange(other._entity, Entity::Null);
  }
  return *this;
}

bool EntityLink::IsLinked() const {
  return _world && !_worldAlive.expired() && _world->Exists(_entity);
}

void EntityLink::Reset() {
  if (_world && !_worldAlive.expired()) {
    // Returns false and changes nothing when the entity was already destroyed elsewhere.
    _world->DestroyEntity(_entity);
  }
  _world = nullptr;
  _worldAlive.reset();
  _entity = Entity::Null;
}

}  // namespace ecs
