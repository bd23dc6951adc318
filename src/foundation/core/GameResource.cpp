#include "foundation/core/GameResource.h"

#include <cstdint>
#include <nlohmann/json.hpp>

namespace Core {

const GameResource GameResource::Null{};

namespace {

template <class Field>
void ReadMember(const nlohmann::json& json, const char* name, Field& field) {
  if (auto it = json.find(name); it != json.end()) it->get_to(field);
}

// h × 397 XOR next, in wrapping 32-bit arithmetic.
std::uint32_t Combine(std::uint32_t hash, int next) {
  return (hash * 397u) ^ static_cast<std::uint32_t>(next);
}

}  // namespace

int GameResource::GetHashCode() const {
  std::uint32_t hash = static_cast<std::uint32_t>(category);
  for (int next : {point, emote, cardType, cardExp, cardLevel, tag}) hash = Combine(hash, next);
  return static_cast<int>(hash);
}

void to_json(nlohmann::json& json, const GameResource& resource) {
  json = nlohmann::json{{"category", static_cast<int>(resource.category)},
                        {"point", resource.point},
                        {"emote", resource.emote},
                        {"cardType", resource.cardType},
                        {"cardExp", resource.cardExp},
                        {"cardLevel", resource.cardLevel},
                        {"tag", resource.tag}};
}

void from_json(const nlohmann::json& json, GameResource& resource) {
  if (!json.is_object()) {
    throw nlohmann::json::type_error::create(302, "a game resource must be an object", &json);
  }
  GameResource read;
  int category = 0;
  ReadMember(json, "category", category);
  read.category = static_cast<GameResourceCategory>(category);
  ReadMember(json, "point", read.point);
  ReadMember(json, "emote", read.emote);
  ReadMember(json, "cardType", read.cardType);
  ReadMember(json, "cardExp", read.cardExp);
  ReadMember(json, "cardLevel", read.cardLevel);
  ReadMember(json, "tag", read.tag);
  resource = read;
}

}  // namespace Core
