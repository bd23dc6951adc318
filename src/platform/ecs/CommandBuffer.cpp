#include "platform/ecs/CommandBuffer.h"

#include <exception>
#include <utility>

namespace ecs {

// Placeholders are {-1, 0}, {-2, 0}, ...: negative indexes that no world entity has.
Entity CommandBuffer::CreateEntity() {
  _commands.push_back(Command{Op::Create, Entity{}, nullptr, 0, 0});
  ++_placeholders;
  return Entity{-_placeholders, 0};
}

void CommandBuffer::DestroyEntity(Entity entity) {
  CheckPlaceholder(entity);
  _commands.push_back(Command{Op::Destroy, entity, nullptr, 0, 0});
}

void CommandBuffer::CheckPlaceholder(Entity entity) const {
  if (entity.index < 0 && (entity.version != 0 || -entity.index > _placeholders)) {
    throw EcsError("entity " + ToString(entity) + " is not a placeholder of this command buffer");
  }
}

void CommandBuffer::Playback(World& world) {
  // Work on our own copy: whatever runs during playback may record into this buffer again, and that
  // belongs to the next playback.
  std::vector<Command> commands = std::move(_commands);
  std::vector<std::byte> payload = std::move(_payload);
  std::vector<Entity> created = std::move(_created);
  _commands.clear();
  _payload.clear();
  _created.clear();
  _placeholders = 0;

  std::exception_ptr firstFailure;
  created.clear();
  for (const Command& command : commands) {
    Entity target = command.entity;
    if (target.index < 0) {
      target = created[static_cast<std::size_t>(-target.index - 1)];
    }
    try {
      switch (command.op) {
        case Op::Create:
          // Reserve the placeholder's place first, so a failure leaves later lookups in range.
          created.push_back(Entity::Null);
          created.back() = world.CreateEntity();
          break;
        case Op::Destroy:
          world.DestroyEntity(target);
          break;
        case Op::Apply:
          if (world.Exists(target)) {
            command.apply(world, target, payload.data() + command.offset, command.count);
          }
          break;
      }
    } catch (...) {
      if (!firstFailure) {
        firstFailure = std::current_exception();
      }
    }
  }

  // Keep the storage for the next recording when nothing was recorded meanwhile.
  if (_commands.empty()) {
    commands.clear();
    payload.clear();
    created.clear();
    _commands = std::move(commands);
    _payload = std::move(payload);
    _created = std::move(created);
  }
  if (firstFailure) {
    std::rethrow_exception(firstFailure);
  }
}

void CommandBuffer::Clear() {
  _commands.clear();
  _payload.clear();
  _created.clear();
  _placeholders = 0;
}

}  // namespace ecs
