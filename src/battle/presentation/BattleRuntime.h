#pragma once

#include <memory>
#include <string>

#include "platform/engine/Subscription.h"

class BattleContext;
class BattleLogger;
class BattleSystem;

// Runs a battle context in the engine's frames: the battle's systems (card use, destruction and,
// when drawn, the presentation's) in the systems stage, then at most one tick in the battle-tick
// stage, each frame at the frame's scaled duration. Keeps the battle log the desync reports send.
class BattleRuntime {
 public:
  struct Options {
    bool presentation = true;  // the animation, flash, fade, hit-feedback and effect systems
    std::string version;       // written into the battle log
  };

  // Needs a running engine; the context must outlive the runtime.
  BattleRuntime(BattleContext& context, Options options);
  ~BattleRuntime();
  BattleRuntime(const BattleRuntime&) = delete;
  BattleRuntime& operator=(const BattleRuntime&) = delete;

  BattleContext& Context() const { return _context; }
  BattleSystem& System() const { return *_system; }
  BattleLogger& Logger() const { return *_logger; }

 private:
  void RunSystems();
  void RunTick();

  BattleContext& _context;
  BattleSystem* _system = nullptr;
  std::unique_ptr<BattleLogger> _logger;
  eng::Subscription _systemsHook;
  eng::Subscription _tickHook;
};
