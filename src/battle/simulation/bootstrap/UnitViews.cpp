#include "battle/simulation/bootstrap/UnitViews.h"

#include "battle/simulation/SceneLink.h"
#include "platform/ecs/World.h"

namespace {

// Stands in for a unit's scene object: untagged, so destroying it (when its removal comes due or the
// view changes) ends its entity, as ending a real object's link would.
class HeadlessObject final : public SceneLink {
 public:
  HeadlessObject(ecs::World& world, ecs::Entity entity) : _world(world), _entity(entity), _alive(world.LifetimeToken()) {}

  std::string_view Tag() const override { return {}; }
  // Ending the entity may release this object: nothing is read after it.
  void Destroy() override {
    if (_alive.expired()) return;
    ecs::World& world = _world;
    world.DestroyEntity(_entity);
  }

 private:
  ecs::World& _world;
  ecs::Entity _entity;
  std::weak_ptr<const void> _alive;
};

class HeadlessViews final : public UnitViews {
 public:
  void AttachCharacter(ecs::World& world, ecs::Entity entity, int) override { Attach(world, entity); }
  void PlaceHero(ecs::World&, ecs::Entity, const HeroPlacement&) override {}
  void AttachNexus(ecs::World& world, ecs::Entity entity, BattleType, SideType, eng::Vector3) override {
    Attach(world, entity);
  }

 private:
  static void Attach(ecs::World& world, ecs::Entity entity) {
    world.AddManaged<SceneLink>(entity, std::shared_ptr<SceneLink>(std::make_shared<HeadlessObject>(world, entity)));
  }
};

}  // namespace

std::shared_ptr<UnitViews> UnitViews::Headless() { return std::make_shared<HeadlessViews>(); }
