#pragma once

#include <nlohmann/json_fwd.hpp>

// Kind of a granted item.
enum class GameResourceCategory : int { None = 0, Gold = 1, Coin = 2, Crystal = 3, Card = 4, Emote = 5 };

namespace Core {

// Bits of GameResource::tag.
enum class GameResourceTag : int { None = 0, Exchanged = 1 };

// One granted item: a reward, an attachment, a shop product's goods.
struct GameResource {
  GameResourceCategory category = GameResourceCategory::None;
  int point = 0;  // gold, coin or crystal
  int emote = 0;
  int cardType = 0;
  int cardExp = 0;
  int cardLevel = 0;
  int tag = 0;  // GameResourceTag bits

  static const GameResource Null;

  bool operator==(const GameResource&) const = default;
  bool Equals(const GameResource& other) const { return *this == other; }
  int GetHashCode() const;

  bool HasTag(GameResourceTag bit) const { return (tag & static_cast<int>(bit)) != 0; }
};

// JSON members by field name; a missing member keeps its default, an unknown one is ignored, a
// value of the wrong kind throws JsonReadError.
void to_json(nlohmann::json& json, const GameResource& resource);
void from_json(const nlohmann::json& json, GameResource& resource);

}  // namespace Core
