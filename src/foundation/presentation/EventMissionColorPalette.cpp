/*
 * Finds the background colours of an event mission by its type number in a list filled from JSON.
 */
#include "foundation/presentation/EventMissionColorPalette.h"

#include "foundation/presentation/PresentationJson.h"
#include "foundation/utils/ContainerExtensions.h"

EventMissionColorPalette::Data EventMissionColorPalette::Find(int type) const {
  // Hands back a copy, so a caller's record does not change or dangle when datas is loaded again.
  return ContainerExtensions::FindValue(datas, [type](const Data& d) { return d.type == type; });
}

void from_json(const nlohmann::json& json, EventMissionColorPalette::Data& data) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "type", data.type);
  JsonMembers::Read(json, "bg1", data.bg1);
  JsonMembers::Read(json, "bg2", data.bg2);
  JsonMembers::Read(json, "bgTransition", data.bgTransition);
}

void from_json(const nlohmann::json& json, EventMissionColorPalette& palette) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "datas", palette.datas);
}
