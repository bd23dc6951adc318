/*
 * Brings up the battle system first, then the presentation systems on top of it if asked for, then
 * the logger, and hooks itself into two stages of the engine's frame. The first hook passes on the
 * frame's duration and updates the Normal group; the second updates the Late group of the same
 * entity world.
 */
#include "battle/presentation/BattleRuntime.h"

#include <utility>

#include "app/views/ViewManager.h"
#include "battle/presentation/PresentationSystems.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleLogger.h"
#include "battle/simulation/BattleSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

BattleRuntime::BattleRuntime(BattleContext& context, Options options)
    : _context(context), _system(&BattleSystem::Install(context)) {
  if (options.presentation) {
    PresentationSystems::Install(context, *_system, [] { return ViewManager::CurrentViewType(); });
  }
  _logger = std::make_unique<BattleLogger>(context, std::move(options.version));
  eng::Engine& engine = eng::Engine::Instance();
  _systemsHook = engine.AddFrameHook(eng::FrameStage::Systems, [this] { RunSystems(); });
  _tickHook = engine.AddFrameHook(eng::FrameStage::BattleTick, [this] { RunTick(); });
}

// Defined here because destroying the logger's unique_ptr needs the complete BattleLogger, which
// the header only declares.
BattleRuntime::~BattleRuntime() = default;

void BattleRuntime::RunSystems() {
  _system->SetFrameTime(eng::Time::DeltaTime());
  _context.EntityWorld().Update(ecs::UpdateGroup::Normal);
}

// The tick goes last, so the presentation draws what it changed from the next frame on.
void BattleRuntime::RunTick() { _context.EntityWorld().Update(ecs::UpdateGroup::Late); }
