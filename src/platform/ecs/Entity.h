#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace ecs {

// A handle to an entity of a World: the slot index and the version the slot had when the entity
// was made. A destroyed entity's slot is reused with a new version, so an old handle never reaches
// the newcomer. Index 0 is never handed out, so the null handle {0, 0} names no entity.
// Which index an entity gets depends on every creation in the world, presentation ones included;
// order entities by World::Serial, never by index.
struct Entity {
  std::int32_t index = 0;
  std::int32_t version = 0;

  static const Entity Null;

  constexpr bool IsNull() const { return index == 0 && version == 0; }
  friend constexpr bool operator==(Entity, Entity) = default;
};

inline constexpr Entity Entity::Null{};

// "(index:version)", for messages.
inline std::string ToString(Entity entity) {
  return "(" + std::to_string(entity.index) + ":" + std::to_string(entity.version) + ")";
}

}  // namespace ecs

template <>
struct std::hash<ecs::Entity> {
  std::size_t operator()(ecs::Entity entity) const noexcept {
    return std::hash<std::uint64_t>{}((std::uint64_t(std::uint32_t(entity.version)) << 32) |
                                      std::uint32_t(entity.index));
  }
};
