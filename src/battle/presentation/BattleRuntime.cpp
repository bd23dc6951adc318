#include "battle/presentation/BattleRuntime.h"

#include <utility>

#include "app/views/ViewManager.h"
#include "battle/presentation/AnimationSystem.h"
#include "battle/presentation/BattleFxSystem.h"
#include "battle/presentation/CharacterAoeViews.h"
#include "battle/presentation/CharacterFadeSystem.h"
#include "battle/presentation/DamageFeedbackSystem.h"
#include "battle/presentation/FlashSystem.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleLogger.h"
#include "battle/simulation/BattleSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

BattleRuntime::BattleRuntime(BattleContext& context, Options options)
    : _context(context), _system(&BattleSystem::Install(context)) {
  ecs::World& world = context.EntityWorld();
  if (options.presentation) {
    world.AddSystem<AnimationSystem>(ecs::UpdateGroup::Normal, context);
    world.AddSystem<FlashSystem>(ecs::UpdateGroup::Normal);
    world.AddSystem<CharacterFadeSystem>(ecs::UpdateGroup::Normal);
    world.AddSystem<DamageFeedbackSystem>(ecs::UpdateGroup::Normal, context);
    world.AddSystem<BattleFxSystem>(ecs::UpdateGroup::Normal, context, [] { return ViewManager::CurrentViewType(); });
    _system->Aoes().SetViews(std::make_shared<CharacterAoeViews>());
  }
  _logger = std::make_unique<BattleLogger>(context, std::move(options.version));
  eng::Engine& engine = eng::Engine::Instance();
  _systemsHook = engine.AddFrameHook(eng::FrameStage::Systems, [this] { RunSystems(); });
  _tickHook = engine.AddFrameHook(eng::FrameStage::BattleTick, [this] { RunTick(); });
}

BattleRuntime::~BattleRuntime() = default;

void BattleRuntime::RunSystems() {
  _system->SetFrameTime(eng::Time::DeltaTime());
  _context.EntityWorld().Update(ecs::UpdateGroup::Normal);
}

// The tick goes last, so the presentation draws what it changed from the next frame on.
void BattleRuntime::RunTick() { _context.EntityWorld().Update(ecs::UpdateGroup::Late); }
