#pragma once

#include <memory>
#include <string>

#include "platform/ecs/Entity.h"

namespace ecs {
class World;
}  // namespace ecs

// The effect templates of the area a unit leaves: its body for the area's lifetime and its explosion
// at the end. An empty name shows nothing.
struct AoeTemplates {
  std::string body;
  std::string explosion;
};

// What an area effect shows, as the presentation's effect data of the unit's character has it.
// Display only: the rules never read it back. Without a presentation nothing is shown.
class AoeViews {
 public:
  virtual ~AoeViews() = default;

  virtual AoeTemplates GetTemplates(const ecs::World& world, ecs::Entity owner) const = 0;

  static std::shared_ptr<AoeViews> Headless();

 protected:
  AoeViews() = default;
  AoeViews(const AoeViews&) = default;
  AoeViews& operator=(const AoeViews&) = default;
};
