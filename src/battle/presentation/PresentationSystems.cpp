#include "battle/presentation/PresentationSystems.h"

#include <memory>

#include "battle/presentation/AnimationSystem.h"
#include "battle/presentation/CharacterAoeViews.h"
#include "battle/presentation/CharacterFadeSystem.h"
#include "battle/presentation/DamageFeedbackSystem.h"
#include "battle/presentation/FlashSystem.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleSystem.h"

void PresentationSystems::Install(BattleContext& context, BattleSystem& battleSystem,
                                  BattleFxSystem::ViewSource currentView) {
  ecs::World& world = context.EntityWorld();
  world.AddSystem<AnimationSystem>(ecs::UpdateGroup::Normal, context);
  world.AddSystem<FlashSystem>(ecs::UpdateGroup::Normal);
  world.AddSystem<CharacterFadeSystem>(ecs::UpdateGroup::Normal);
  world.AddSystem<DamageFeedbackSystem>(ecs::UpdateGroup::Normal, context);
  world.AddSystem<BattleFxSystem>(ecs::UpdateGroup::Normal, context, std::move(currentView));
  battleSystem.Aoes().SetViews(std::make_shared<CharacterAoeViews>());
}
