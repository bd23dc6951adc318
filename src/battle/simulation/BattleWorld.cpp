#include "battle/simulation/BattleWorld.h"

#include <stdexcept>
#include <utility>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattlePrompts.h"
#include "battle/simulation/bootstrap/UnitViews.h"
#include "battle/simulation/components/BattleComponent.h"
#include "platform/ecs/World.h"

namespace {

eng::Random MakeHandRandom(const std::optional<std::uint64_t>& seed) { return seed ? eng::Random(*seed) : eng::Random(); }

}  // namespace

std::shared_ptr<BattleWorld> BattleWorld::Create(BattleContext& context, Setup setup) {
  if (!setup.data) throw std::invalid_argument("a battle world needs its battle data");
  return std::shared_ptr<BattleWorld>(new BattleWorld(context, std::move(setup)));
}

BattleWorld::BattleWorld(BattleContext& context, Setup setup)
    : _context(context),
      _data(std::move(setup.data)),
      _views(setup.views ? std::move(setup.views) : UnitViews::Headless()),
      _prompts(std::move(setup.prompts)),
      _settings(_data->layout),
      _handRandom(MakeHandRandom(setup.handSeed)) {}

BattleWorld::~BattleWorld() = default;

void BattleWorld::Initialize() {
  ecs::World& world = _context.EntityWorld();
  _goEntity = ecs::EntityLink(world);
  const ecs::Entity entity = _goEntity.LinkedEntity();
  world.AddManaged<BattleWorld>(entity, weak_from_this());
  world.Add(entity, BattleComponent{});
  _context.GetBattle().SetTick(0);
  const int interval = _context.Balance().Common().syncIntervalTick;
  _syncTick = interval;
  _stepIncTick = interval + interval;
}

void BattleWorld::Shutdown() {
  _goEntity.Reset();
  _aliveTimerRunning = false;
}

bool BattleWorld::Advance() {
  _context.Events().tickIncreased.Raise(_context.GetBattle().Tick());
  return true;
}

void BattleWorld::AddStepData(const Core::BattleStepData&) {}
void BattleWorld::RetrySynchronize() {}
bool BattleWorld::CanAdvanceStep() const { return true; }
void BattleWorld::CheckAndReportCorrupt() {}
bool BattleWorld::AdvanceStep() { return true; }
void BattleWorld::Synchronize() {}
void BattleWorld::UpdateAliveTimer() {}
void BattleWorld::CheckAlive() {}

void BattleWorld::Fail(const std::string& reason) {
  if (_failed) return;
  _failed = true;
  _failureReason = reason;
  failed.Raise(reason);
  if (_prompts) _prompts->ShowFatalError(reason);
}
