#include "battle/presentation/CharacterFadeSystem.h"

#include <algorithm>

#include "battle/presentation/Character.h"
#include "battle/simulation/components/CharacterFadeComponent.h"
#include "platform/ecs/World.h"
#include "platform/engine/Time.h"

void CharacterFadeSystem::OnCreate(ecs::World& world) {
  _fadeGroup = world.CreateQuery(ecs::With<ecs::Managed<CharacterRef>, CharacterFadeComponent>{});
}

void CharacterFadeSystem::OnUpdate(ecs::World& world) {
  const float dt = eng::Time::DeltaTime();
  for (ecs::Entity entity : _fadeGroup.Entities()) {
    Character* character = world.GetManaged<CharacterRef>(entity)->Get();
    if (!character) continue;
    CharacterFadeComponent fade = world.Get<CharacterFadeComponent>(entity);
    // A finished fade stays on the entity: the simulation reads it as the mark that the dead hero's
    // removal is scheduled, and would schedule it again without it.
    if (fade.delay <= 0.0f && fade.elapsed > 0.0f && fade.elapsed >= fade.duration) continue;
    fade.delay -= dt;
    if (fade.delay > 0.0f) {
      world.Set(entity, fade);
      continue;
    }
    fade.elapsed += dt;
    // A zero duration fades at once.
    const float t = fade.duration > 0.0f ? std::min(fade.elapsed / fade.duration, 1.0f) : 1.0f;
    character->SetAlpha(fade.from + (fade.to - fade.from) * t);
    world.Set(entity, fade);
  }
}
