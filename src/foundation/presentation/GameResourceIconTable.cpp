/*
 * Finds the large and small icon of a granted item by its category, in a list read from JSON.
 */
#include "foundation/presentation/GameResourceIconTable.h"

#include "foundation/presentation/PresentationJson.h"
#include "foundation/utils/ContainerExtensions.h"

GameResourceIconData GameResourceIconTable::Find(GameResourceCategory type) const {
  // A miss comes back with type None and two empty images, so callers can test the image they need
  // before loading it.
  return ContainerExtensions::FindValue(icons, [type](const GameResourceIconData& d) { return d.type == type; });
}

void from_json(const nlohmann::json& json, GameResourceIconData& data) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "type", data.type);
  JsonMembers::Read(json, "large", data.large);
  JsonMembers::Read(json, "small", data.small);
}

void from_json(const nlohmann::json& json, GameResourceIconTable& table) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "icons", table.icons);
}
