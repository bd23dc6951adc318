#pragma once

#include <memory>

#include "foundation/BattleTypes.h"
#include "platform/ecs/Entity.h"
#include "platform/math/Vector3.h"

namespace ecs {
class World;
}  // namespace ecs

// Where a new hero is shown, as the rules placed it. Display only: none of it feeds back.
struct HeroPlacement {
  eng::Vector3 position;  // world units
  float scale = 1.0f;     // the object's scale; x is mirrored by the facing
  float orgDirection = 1.0f;
  bool isAir = false;
  float flyingHeight = 0.0f;  // the drawn body's height while isAir
  float bodyScaleRatio = 0.0f;  // above 0: the drawn body's scale is multiplied by it
};

// The scene objects of units. The presentation takes them from its character pool and puts each on
// its entity as a managed SceneLink (the live-unit query selects units by it); a headless battle
// uses stand-ins that only end their entity when destroyed.
class UnitViews {
 public:
  virtual ~UnitViews() = default;

  // The character of a card type, linked to `entity`.
  virtual void AttachCharacter(ecs::World& world, ecs::Entity entity, int cardType) = 0;
  virtual void PlaceHero(ecs::World& world, ecs::Entity entity, const HeroPlacement& placement) = 0;
  // The nexus object of a side, at `position`, linked to `entity`.
  virtual void AttachNexus(ecs::World& world, ecs::Entity entity, BattleType type, SideType side,
                           eng::Vector3 position) = 0;

  // The stand-ins of a battle without a scene.
  static std::shared_ptr<UnitViews> Headless();

 protected:
  UnitViews() = default;
  UnitViews(const UnitViews&) = default;
  UnitViews& operator=(const UnitViews&) = default;
};
