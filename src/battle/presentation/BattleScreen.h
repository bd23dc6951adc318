#pragma once

#include <memory>

#include "platform/engine/Component.h"

class BattleContext;
class BattleLogger;
class BattleRuntime;
class GameClientBattleLink;

// The app's battle: its one battle context (registered as BattleContext::Current, so the connection
// binds matched battles to it), the link to the server, the runtime that runs it in the frames, and
// the battle screen and test tool of the main scene. Lives as long as the main scene.
class BattleScreen : public eng::Component {
 public:
  // Adds the main scene's part that builds all of it, after the views and the HUD.
  static void Install();
  // That part: needs the views' manager and the balance data.
  static void Build();
  // The statistics log of the main scene's battle; null without one.
  static const BattleLogger* CurrentLogger();

 protected:
  void OnDestroy() override;

 private:
  std::shared_ptr<BattleContext> _context;
  std::shared_ptr<GameClientBattleLink> _link;
  std::unique_ptr<BattleRuntime> _runtime;
};
