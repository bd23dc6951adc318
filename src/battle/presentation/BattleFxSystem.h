#pragma once

#include <functional>
#include <memory>

#include "foundation/ViewType.h"
#include "foundation/events/GameEvent.h"
#include "platform/ecs/Query.h"
#include "platform/ecs/System.h"

namespace eng {
class GameObject;
class Template;
class Transform;
}  // namespace eng

class BattleContext;
class GameObjectEntity;
class SceneLink;
struct EntityEventData;
struct ProjectileEventData;

// Turns effect requests (entities with an FxSpawnerComponent) into shown effects at the tick they
// name, keeps shown effects (FxComponent) on what they follow, and gives them back to the template
// pool at their end tick. Requests are examined once per simulation tick, through one job entity per
// tick; following runs every frame. It shows two effects of its own: the puff of a missed projectile
// and the dust of a moving nexus.
class BattleFxSystem final : public ecs::System {
 public:
  // One simulation tick still to be processed.
  struct Job {
    int tick = 0;
  };
  // The view on screen; requests made while another one is shown are dropped.
  using ViewSource = std::function<ViewType()>;

  // Without a view source the battle view counts as shown.
  explicit BattleFxSystem(BattleContext& context, ViewSource currentView = nullptr);

  // Shows an effect now, outside the requests: the wrapper's entity ends `duration` seconds of ticks
  // from now (never, for 0 or less). The caller places the wrapper. None without a template, a pool
  // or a battle world.
  static GameObjectEntity* CreateFx(BattleContext& context, const eng::Template* templ, float duration,
                                    eng::Transform* parent = nullptr);

  void OnTickIncreased(int tick);
  void OnProjectileMissed(const ProjectileEventData& data);
  void OnNexusMoved(const EntityEventData& data);

 protected:
  void OnCreate(ecs::World& world) override;
  void OnUpdate(ecs::World& world) override;
  void OnDestroy(ecs::World& world) override;

 private:
  void StepEffects(ecs::World& world, int tick);
  void ProcessRequests(ecs::World& world, int tick);
  void Follow(ecs::World& world);

  BattleContext& _context;
  ViewSource _currentView;
  ecs::Query _jobGroup;
  ecs::Query _fxGroup;
  ecs::Query _requestGroup;
  EventSubscriptions _subscriptions;
};
