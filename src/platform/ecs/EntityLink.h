#pragma once

#include <memory>

#include "platform/ecs/Entity.h"

namespace ecs {

class World;

// Makes an outside object (a scene object) an entity: the link creates the entity and destroys it
// when the link ends, unless the world went first. Move-only; the owner keeps it for as long as the
// object should be part of the world.
class EntityLink {
 public:
  EntityLink() = default;
  explicit EntityLink(World& world);
  ~EntityLink();
  EntityLink(EntityLink&& other) noexcept;
  EntityLink& operator=(EntityLink&& other) noexcept;
  EntityLink(const EntityLink&) = delete;
  EntityLink& operator=(const EntityLink&) = delete;

  // The linked entity; the null entity once the link ended.
  Entity LinkedEntity() const { return IsLinked() ? _entity : Entity::Null; }
  // The world of a live link, else nullptr.
  World* LinkedWorld() const { return IsLinked() ? _world : nullptr; }
  // The world still exists and so does the entity.
  bool IsLinked() const;

  // Ends the link now, destroying the entity.
  void Reset();

 private:
  World* _world = nullptr;
  std::weak_ptr<const void> _worldAlive;
  Entity _entity;
};

}  // namespace ecs
