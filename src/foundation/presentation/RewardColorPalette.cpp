/*
 * Looks up the two background colours of a reward kind in a list read from JSON.
 */
#include "foundation/presentation/RewardColorPalette.h"

#include "foundation/presentation/PresentationJson.h"
#include "foundation/utils/ContainerExtensions.h"

// A kind without an entry gets a default Data: type Normal, whatever was asked, and two fully
// transparent colours.
RewardColorPalette::Data RewardColorPalette::Find(RewardCategory type) const {
  return ContainerExtensions::FindValue(datas, [type](const Data& d) { return d.type == type; });
}

void from_json(const nlohmann::json& json, RewardColorPalette::Data& data) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "type", data.type);
  JsonMembers::Read(json, "bg1", data.bg1);
  JsonMembers::Read(json, "bg2", data.bg2);
}

void from_json(const nlohmann::json& json, RewardColorPalette& palette) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "datas", palette.datas);
}
