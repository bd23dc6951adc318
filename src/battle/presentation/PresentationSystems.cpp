/*
 * Connects the presentation to a battle in one call. It adds the drawing systems to the world's
 * Normal group, gives the battle's areas their character views, and tells the sound player how to
 * find a unit's sounds. The world comes from the context, while the areas come from the battle
 * system, so both must belong to the same battle.
 */
#include "battle/presentation/PresentationSystems.h"

#include <memory>
#include <optional>

#include "app/sound/SoundPlayer.h"
#include "battle/presentation/AnimationSystem.h"
#include "battle/presentation/Character.h"
#include "battle/presentation/CharacterAoeViews.h"
#include "battle/presentation/CharacterFadeSystem.h"
#include "battle/presentation/DamageFeedbackSystem.h"
#include "battle/presentation/FlashSystem.h"
#include "battle/presentation/effects/CharacterFxSystem.h"
#include "battle/presentation/effects/SpellFxSystem.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleSystem.h"
#include "platform/ecs/World.h"

void PresentationSystems::Install(BattleContext& context, BattleSystem& battleSystem,
                                  BattleFxSystem::ViewSource currentView) {
  ecs::World& world = context.EntityWorld();
  world.AddSystem<AnimationSystem>(ecs::UpdateGroup::Normal, context);
  world.AddSystem<FlashSystem>(ecs::UpdateGroup::Normal);
  world.AddSystem<CharacterFadeSystem>(ecs::UpdateGroup::Normal);
  world.AddSystem<DamageFeedbackSystem>(ecs::UpdateGroup::Normal, context);
  // The view source is moved into this system and must not be used further down.
  world.AddSystem<BattleFxSystem>(ecs::UpdateGroup::Normal, context, std::move(currentView));
  world.AddSystem<CharacterFxSystem>(ecs::UpdateGroup::Normal, context);
  world.AddSystem<SpellFxSystem>(ecs::UpdateGroup::Normal, context);
  battleSystem.Aoes().SetViews(std::make_shared<CharacterAoeViews>());
  // A unit sounds with its character's art; the lookup holds nothing of this battle.
  SoundPlayer::SetUnitSoundLookup([](const ecs::World& units, ecs::Entity unit) -> std::optional<CharacterSoundData> {
    // The world arrives as an argument with each call, so no reference to this one is kept. A unit
    // without a CharacterRef, or whose character is gone, yields no sound data.
    const std::shared_ptr<CharacterRef> ref = units.FindManaged<CharacterRef>(unit);
    const Character* character = ref ? ref->Get() : nullptr;
    if (character == nullptr) return std::nullopt;
    return character->SoundData();
  });
}
