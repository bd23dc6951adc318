/*
 * Keeps one entity tied to one scene object. The world is held as a raw pointer beside a weak
 * lifetime token, and World() checks the token before giving the pointer out. Unlink clears all
 * three fields, so running it again from OnDestroy and the destructor does nothing more.
 */
#include "battle/presentation/GameObjectEntity.h"

#include "battle/presentation/SceneObjectLink.h"
#include "platform/ecs/World.h"
#include "platform/engine/GameObject.h"

GameObjectEntity::~GameObjectEntity() { Unlink(); }

GameObjectEntity& GameObjectEntity::Link(eng::GameObject& object, ecs::World& world) {
  GameObjectEntity* link = Find(object);
  if (link && link->World() == &world && link->IsLinked()) return *link;
  return Adopt(object, world, world.CreateEntity());
}

GameObjectEntity& GameObjectEntity::Adopt(eng::GameObject& object, ecs::World& world, ecs::Entity entity) {
  GameObjectEntity* link = Find(object);
  if (!link) link = &object.AddComponent<GameObjectEntity>();
  // Adopting the entity already held must skip Unlink, which would destroy the very entity being
  // bound.
  if (link->_entity != entity || link->_world != &world) link->Unlink();
  link->Bind(world, entity);
  return *link;
}

GameObjectEntity* GameObjectEntity::Find(const eng::GameObject& object) { return object.GetComponent<GameObjectEntity>(); }

void GameObjectEntity::Bind(ecs::World& world, ecs::Entity entity) {
  _world = &world;
  _worldAlive = world.LifetimeToken();
  _entity = entity;
  // The scene link is made once and survives rebinding. The entity gets only a weak pointer, so it
  // does not keep the link alive.
  if (!_sceneLink) _sceneLink = std::make_shared<SceneObjectLink>(GetGameObject());
  world.AddManaged<::SceneLink>(entity, std::weak_ptr<::SceneLink>(_sceneLink));
}

ecs::World* GameObjectEntity::World() const { return _world && !_worldAlive.expired() ? _world : nullptr; }

bool GameObjectEntity::IsLinked() const {
  ecs::World* world = World();
  return world && world->Exists(_entity);
}

ecs::Entity GameObjectEntity::Entity() const { return IsLinked() ? _entity : ecs::Entity::Null; }

void GameObjectEntity::Unlink() {
  if (ecs::World* world = World()) world->DestroyEntity(_entity);
  _world = nullptr;
  _worldAlive.reset();
  _entity = ecs::Entity::Null;
}
