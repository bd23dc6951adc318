#include "battle/simulation/rules/ProjectileViews.h"

#include "battle/simulation/bootstrap/UnitViews.h"

namespace {

// The units' headless stand-in serves: untagged, so the destruction system destroys it at the end
// of the flight, which ends the entity as ending a real object's link would.
class HeadlessProjectileViews final : public ProjectileViews {
 public:
  void AttachProjectile(ecs::World& world, ecs::Entity projectile, const ProjectileLaunch&) override {
    _objects->AttachCharacter(world, projectile, 0);
  }

 private:
  std::shared_ptr<UnitViews> _objects = UnitViews::Headless();
};

}  // namespace

std::shared_ptr<ProjectileViews> ProjectileViews::Headless() { return std::make_shared<HeadlessProjectileViews>(); }
