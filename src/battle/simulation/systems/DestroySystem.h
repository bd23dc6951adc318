#pragma once

#include <vector>

#include "foundation/events/GameEvent.h"
#include "platform/ecs/Query.h"
#include "platform/ecs/System.h"

class BattleContext;

// Counts the destruction countdowns down, one step per battle tick, and removes what reached 0:
// the entity itself when it has no scene object, otherwise its scene object, which goes back to
// its pool or is destroyed and so ends the entity. Runs once per frame, before the frame's tick.
// Because the countdown moves only with ticks, nothing goes while the battle does not tick.
class DestroySystem final : public ecs::System {
 public:
  // One pulse per battle tick; it lives until the next update.
  struct Job {
    int tick = 0;  // the tick that produced it

    template <class F>
    static constexpr void Fields(F&& field) {
      field("tick", &Job::tick);
    }
  };

  explicit DestroySystem(BattleContext& context) : _context(context) {}

  // Listens to tickIncreased; makes the pulse of that tick.
  void OnTickIncreased(int tick);

 protected:
  void OnCreate(ecs::World& world) override;
  void OnUpdate(ecs::World& world) override;
  void OnDestroy(ecs::World& world) override;

 private:
  void Release(ecs::World& world, ecs::Entity entity);

  BattleContext& _context;
  ecs::Query _jobGroup;
  ecs::Query _destroyGroup;
  EventSubscription _tickIncreased;
  std::vector<ecs::Entity> _released;  // this update's, so two pulses never release one twice
};
