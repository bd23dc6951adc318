#pragma once

#include <string_view>

// The scene object that an entity of the battle world stands for (a unit's character, a
// projectile, an effect), as far as the simulation needs it. The presentation implements it and
// puts it on the entity as a managed reference (World::AddManaged<SceneLink>, usually weak); the
// queries of units and projectiles select entities by it, so headless tests give their entities a
// stand-in. Giving the object back to its pool or destroying it ends the entity's link.
class SceneLink {
 public:
  // The tags that tell which pool owns an object.
  static constexpr std::string_view PooledFxTag = "PooledFx";
  static constexpr std::string_view PooledCharacterTag = "PooledCharacter";

  virtual ~SceneLink() = default;

  virtual std::string_view Tag() const = 0;
  // Destroys the scene object.
  virtual void Destroy() = 0;

 protected:
  SceneLink() = default;
  SceneLink(const SceneLink&) = default;
  SceneLink& operator=(const SceneLink&) = default;
};
