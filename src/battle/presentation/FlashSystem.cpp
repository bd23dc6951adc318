/*
 * Sets the character's black colour when a flash begins and returns it to black when the time is
 * up, counting in the entity's own FlashComponent.
 */
#include "battle/presentation/FlashSystem.h"

#include "battle/presentation/Character.h"
#include "battle/simulation/components/FlashComponent.h"
#include "platform/ecs/World.h"
#include "platform/engine/Time.h"

void FlashSystem::OnCreate(ecs::World& world) {
  _flashGroup = world.CreateQuery(ecs::With<ecs::Managed<CharacterRef>, FlashComponent>{});
}

void FlashSystem::OnUpdate(ecs::World& world) {
  const float dt = eng::Time::DeltaTime();
  for (ecs::Entity entity : _flashGroup.Entities()) {
    Character* character = world.GetManaged<CharacterRef>(entity)->Get();
    if (!character) continue;
    FlashComponent flash = world.Get<FlashComponent>(entity);
    if (flash.elapsed <= 0.0f) character->SetBlackColor({flash.color.r, flash.color.g, flash.color.b, flash.color.a});
    // Expiry is tested before dt is added: a 0.1 s flash at 0.05 s steps is cleared on its third
    // update, and one of zero duration in its first.
    if (flash.elapsed >= flash.duration) {
      character->SetBlackColor(eng::Color::black);
      Commands().Remove<FlashComponent>(entity);
    }
    flash.elapsed += dt;
    world.Set(entity, flash);
  }
}
