/*
 * Gives a battle entity its game object and, when a character could be made, a CharacterRef
 * through which the character is found later. Attaching comes first: PlaceHero works through that
 * reference and does nothing for an entity without one.
 */
#include "battle/presentation/CharacterUnitViews.h"

#include <string>

#include "battle/presentation/Character.h"
#include "battle/presentation/CharacterPool.h"
#include "battle/presentation/GameObjectEntity.h"
#include "platform/ecs/World.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace {

// The object is adopted in both cases, but only a real character adds the reference, so the
// presence of a CharacterRef tells a character from a fallback object.
void Link(ecs::World& world, ecs::Entity entity, Character* character, const std::string& fallbackName) {
  eng::GameObject& object = character ? character->GetGameObject() : eng::GameObject::Create(fallbackName);
  GameObjectEntity::Adopt(object, world, entity);
  if (character) world.AddManaged(entity, CharacterRef(character));
}

}  // namespace

void CharacterUnitViews::AttachCharacter(ecs::World& world, ecs::Entity entity, int cardType) {
  CharacterPool* pool = CharacterPool::Instance();
  Character* character = pool ? pool->Get(cardType, false) : nullptr;
  Link(world, entity, character, "Character_" + std::to_string(cardType));
}

void CharacterUnitViews::PlaceHero(ecs::World& world, ecs::Entity entity, const HeroPlacement& placement) {
  const std::shared_ptr<CharacterRef> ref = world.FindManaged<CharacterRef>(entity);
  Character* character = ref ? ref->Get() : nullptr;
  if (!character) return;
  eng::Transform& wrapper = character->GetTransform();
  wrapper.SetPosition(placement.position);
  // The direction multiplies x alone: a scale of 1.5 with direction -1 gives (-1.5, 1.5, 1.5),
  // which mirrors the unit without changing its size.
  wrapper.SetLocalScale({placement.scale * placement.orgDirection, placement.scale, placement.scale});
  if (placement.isAir) character->SetFlyingHeight(placement.flyingHeight);
  if (eng::Transform* body = character->Body(); body && placement.bodyScaleRatio > 0.0f) {
    // Multiplies the scale the body already has, so the pool's rig scale is kept: 0.12 with a
    // ratio of 2 becomes 0.24. A second call would multiply once more. A ratio of 0 or less leaves
    // the body alone.
    body->SetLocalScale(body->LocalScale() * placement.bodyScaleRatio);
  }
  // Comes last, when the position, the scales and the flying height are all in place.
  character->UpdateHeight();
}

void CharacterUnitViews::AttachNexus(ecs::World& world, ecs::Entity entity, BattleType, SideType side,
                                     eng::Vector3 position) {
  const std::string name = std::string("Nexus_") + (side == SideType::Left ? "Left" : "Right");
  CharacterPool* pool = CharacterPool::Instance();
  // The record's scale sizes the tower; its rig keeps the art's own.
  Character* character = pool ? pool->GetByKey(NexusKey, name, 1.0f) : nullptr;
  // The name serves the fallback object too, so a nexus is called the same with or without its
  // art.
  Link(world, entity, character, name);
  if (character) character->GetTransform().SetPosition(position);
}
