#pragma once

#include <memory>

#include "platform/ecs/Entity.h"
#include "platform/engine/Component.h"

namespace ecs {
class World;
}  // namespace ecs

class SceneObjectLink;

// Makes a scene object an entity of the battle world: the entity carries the object as a (weak)
// SceneLink, and ends when the object is destroyed or unlinked. Units come with an entity the
// simulation made first; effects get a new one.
class GameObjectEntity final : public eng::Component {
 public:
  ~GameObjectEntity() override;

  // The object's link to `world`: the one it has, or a new entity.
  static GameObjectEntity& Link(eng::GameObject& object, ecs::World& world);
  // Makes `entity` the object's entity, ending any entity it had.
  static GameObjectEntity& Adopt(eng::GameObject& object, ecs::World& world, ecs::Entity entity);
  // The link of an object; null when it has none.
  static GameObjectEntity* Find(const eng::GameObject& object);

  // The null entity once unlinked, or when the world or the entity is gone.
  ecs::Entity Entity() const;
  ecs::World* World() const;
  bool IsLinked() const;
  const std::shared_ptr<SceneObjectLink>& SceneLink() const { return _sceneLink; }

  // Ends the entity now; the object stays.
  void Unlink();

 protected:
  void OnDestroy() override { Unlink(); }

 private:
  void Bind(ecs::World& world, ecs::Entity entity);

  ecs::World* _world = nullptr;
  std::weak_ptr<const void> _worldAlive;
  ecs::Entity _entity;
  std::shared_ptr<SceneObjectLink> _sceneLink;
};
