#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

class BattleContext;
class BattleGround;
class BattleLogger;
class BattleRuntime;
class CharacterPool;
class GameClientBattleLink;
class TemplatePool;
class ViewSettings;
struct BattleLayout;

// The app's battle: its one battle context (registered as BattleContext::Current, so the connection
// binds matched battles to it), the link to the server, the runtime that runs it in the frames, and
// everything the battle is seen and played with in the main scene. Lives as long as the main scene.
class BattleScreen : public eng::Component {
 public:
  // What the battle draws with in the world: the effect and character pools and the ground.
  struct Scenery {
    TemplatePool& templates;
    CharacterPool& characters;
    BattleGround& ground;
  };

  // Adds the main scene's part that builds all of it, after the views and the HUD.
  static void Install();
  // That part: needs the views' manager, the HUD's widget manager, the balance data and the
  // session, and throws naming what is missing; it ends with Check.
  static void Build();
  // The pools and the ground, for the main scene and for tests that draw units without a screen.
  static Scenery BuildScenery(const BattleLayout& layout, float laneOffset, std::shared_ptr<const ViewSettings> viewSettings);
  // What the loaded scene lacks of the battle, each named; empty when it is complete.
  static std::vector<std::string> Check();
  // The statistics log of the main scene's battle; null without one.
  static const BattleLogger* CurrentLogger();

 protected:
  void OnDestroy() override;

 private:
  std::shared_ptr<BattleContext> _context;
  std::shared_ptr<GameClientBattleLink> _link;
  std::unique_ptr<BattleRuntime> _runtime;
};
