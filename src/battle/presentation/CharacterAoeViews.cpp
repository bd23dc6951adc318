/*
 * Names a unit's area effects by going from its entity to the linked character and reading that
 * character's effect data; a missing entity, link or character gives empty templates.
 */
#include "battle/presentation/CharacterAoeViews.h"

#include "battle/presentation/Character.h"
#include "platform/ecs/World.h"

AoeTemplates CharacterAoeViews::GetTemplates(const ecs::World& world, ecs::Entity owner) const {
  if (!world.Exists(owner)) return {};
  const std::shared_ptr<CharacterRef> ref = world.FindManaged<CharacterRef>(owner);
  const Character* character = ref ? ref->Get() : nullptr;
  if (!character) return {};
  const CharacterFxData::Aoe& aoe = character->FxData().aoe;
  return {aoe.body.Name(), aoe.explosion.Name()};
}
