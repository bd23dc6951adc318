#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/ecs/World.h"

namespace ecs {

// Structural changes recorded now and made later, in recording order, by Playback. A system's
// buffer is played back right after its update, so the entities it iterates stay put meanwhile.
//
// CreateEntity returns a placeholder usable in later commands of the same buffer; the real entity,
// and its creation serial, come at playback. Commands aimed at an entity that is gone by then are
// skipped. Placeholders inside component values are not translated.
class CommandBuffer {
 public:
  Entity CreateEntity();
  void DestroyEntity(Entity entity);

  template <class T>
  void Add(Entity entity, const T& value = T{}) {
    Record<T>(entity, &ApplyAdd<T>, &value, 1);
  }
  template <class T>
  void Set(Entity entity, const T& value) {
    Record<T>(entity, &ApplySet<T>, &value, 1);
  }
  template <class T>
  void Remove(Entity entity) {
    Record<T>(entity, &ApplyRemove<T>, nullptr, 0);
  }
  // A new buffer holding `elements` (replacing any buffer of T the entity has).
  template <class T>
  void AddBuffer(Entity entity, std::span<const T> elements = {}) {
    Record<T>(entity, &ApplyAddBuffer<T>, elements.data(), elements.size());
  }
  template <class T>
  void AppendToBuffer(Entity entity, const T& element) {
    Record<T>(entity, &ApplyAppend<T>, &element, 1);
  }

  // Makes the recorded changes and empties the buffer. Every command runs even when one fails (a Set
  // of a component the entity lacks, say); the first failure is then thrown.
  void Playback(World& world);

  bool IsEmpty() const { return _commands.empty(); }
  std::size_t Size() const { return _commands.size(); }
  void Clear();

 private:
  using ApplyFn = void (*)(World&, Entity, const std::byte* payload, std::size_t count);
  enum class Op : std::uint8_t { Create, Destroy, Apply };
  struct Command {
    Op op;
    Entity entity;
    ApplyFn apply;
    std::size_t offset;
    std::size_t count;
  };

  template <class T>
  void Record(Entity entity, ApplyFn apply, const T* values, std::size_t count) {
    static_assert(std::is_trivially_copyable_v<T>, "commands carry plain records only");
    CheckPlaceholder(entity);
    std::size_t offset = _payload.size();
    if constexpr (!std::is_empty_v<T>) {
      _payload.resize(offset + count * sizeof(T));
      if (count > 0) {
        std::memcpy(_payload.data() + offset, values, count * sizeof(T));
      }
    }
    _commands.push_back(Command{Op::Apply, entity, apply, offset, count});
  }
  void CheckPlaceholder(Entity entity) const;

  template <class T>
  static T Read(const std::byte* payload) {
    if constexpr (std::is_empty_v<T>) {
      return T{};
    } else {
      std::array<std::byte, sizeof(T)> raw;
      std::memcpy(raw.data(), payload, sizeof(T));
      return std::bit_cast<T>(raw);
    }
  }
  template <class T>
  static void ApplyAdd(World& world, Entity entity, const std::byte* payload, std::size_t) {
    world.Add<T>(entity, Read<T>(payload));
  }
  template <class T>
  static void ApplySet(World& world, Entity entity, const std::byte* payload, std::size_t) {
    world.Set<T>(entity, Read<T>(payload));
  }
  template <class T>
  static void ApplyRemove(World& world, Entity entity, const std::byte*, std::size_t) {
    world.Remove<T>(entity);
  }
  template <class T>
  static void ApplyAddBuffer(World& world, Entity entity, const std::byte* payload, std::size_t count) {
    DynamicBuffer<T> buffer = world.AddBuffer<T>(entity);
    buffer.Reserve(static_cast<int>(count));
    for (std::size_t i = 0; i < count; ++i) {
      buffer.Add(Read<T>(payload + i * sizeof(T)));
    }
  }
  template <class T>
  static void ApplyAppend(World& world, Entity entity, const std::byte* payload, std::size_t) {
    world.GetBuffer<T>(entity).Add(Read<T>(payload));
  }

  std::vector<Command> _commands;
  std::vector<std::byte> _payload;
  std::vector<Entity> _created;  // placeholder k -> the entity made for it at playback
  std::int32_t _placeholders = 0;
};

}  // namespace ecs
