#pragma once

#include <string_view>

#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/World.h"

namespace ecs {

// A unit of per-frame work in a world. World::AddSystem creates it in place and calls OnCreate
// (make queries there); World::Update calls OnUpdate and then plays back Commands(); the world's
// destruction calls OnDestroy. A disabled system is skipped whole, its recorded commands included,
// until it is enabled again.
class System {
 public:
  virtual ~System() = default;
  System(const System&) = delete;
  System& operator=(const System&) = delete;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled) { _enabled = enabled; }
  // The system's type name, for reports.
  std::string_view Name() const { return _name; }

 protected:
  System() = default;

  virtual void OnCreate(World&) {}
  virtual void OnUpdate(World& world) = 0;
  virtual void OnDestroy(World&) {}

  // Changes to make once this update is over.
  CommandBuffer& Commands() { return _commands; }
  // The world, for work outside OnUpdate (event listeners).
  World& EntityWorld() const { return *_world; }

 private:
  friend class World;

  World* _world = nullptr;
  std::string_view _name;
  CommandBuffer _commands;
  bool _enabled = true;
};

}  // namespace ecs
