#pragma once

#include "battle/simulation/bootstrap/UnitViews.h"

// The units' scene objects in a battle with a screen: each hero or minion gets a character from the
// character pool and each nexus its tower, linked to the unit's entity. A unit whose art does not
// load still gets an (empty) object, since the rules select units by their object.
class CharacterUnitViews final : public UnitViews {
 public:
  static constexpr const char* NexusKey = "Nexus";

  void AttachCharacter(ecs::World& world, ecs::Entity entity, int cardType) override;
  void PlaceHero(ecs::World& world, ecs::Entity entity, const HeroPlacement& placement) override;
  void AttachNexus(ecs::World& world, ecs::Entity entity, BattleType type, SideType side,
                   eng::Vector3 position) override;
};
