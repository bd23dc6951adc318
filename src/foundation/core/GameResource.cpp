/*
 * Hashes granted items and converts them to and from JSON objects. Both directions use the same
 * seven member names, so a written item reads back equal; a renamed member has to change in both
 * functions.
 */
#include "foundation/core/GameResource.h"

#include <nlohmann/json.hpp>

#include "foundation/balance/JsonMembers.h"
#include "foundation/balance/RecordHash.h"

namespace Core {

const GameResource GameResource::Null{};

int GameResource::GetHashCode() const {
  return static_cast<int>(RecordHash::All(category, point, emote, cardType, cardExp, cardLevel, tag));
}

void to_json(nlohmann::json& json, const GameResource& resource) {
  // The category goes out as its number, so Card is written as 4 and renumbering the enum would
  // change the meaning of stored JSON.
  json = nlohmann::json{{"category", static_cast<int>(resource.category)},
                        {"point", resource.point},
                        {"emote", resource.emote},
                        {"cardType", resource.cardType},
                        {"cardExp", resource.cardExp},
                        {"cardLevel", resource.cardLevel},
                        {"tag", resource.tag}};
}

void from_json(const nlohmann::json& json, GameResource& resource) {
  JsonMembers::RequireObject(json);
  // Reading into a fresh item means a throw midway leaves the caller's item untouched, and a
  // missing member gets its default instead of the caller's old value.
  GameResource read;
  JsonMembers::Read(json, "category", read.category);
  JsonMembers::Read(json, "point", read.point);
  JsonMembers::Read(json, "emote", read.emote);
  JsonMembers::Read(json, "cardType", read.cardType);
  JsonMembers::Read(json, "cardExp", read.cardExp);
  JsonMembers::Read(json, "cardLevel", read.cardLevel);
  JsonMembers::Read(json, "tag", read.tag);
  resource = read;
}

}  // namespace Core
