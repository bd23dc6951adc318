/*
 * Looks up the colours of a card tile by tier in a list read from JSON. Loading has to come before
 * any lookup, since Find searches only what datas holds.
 */
#include "foundation/presentation/CardColorPalette.h"

#include "foundation/presentation/PresentationJson.h"
#include "foundation/utils/ContainerExtensions.h"

CardColorPalette::Data CardColorPalette::Find(int tier) const {
  // The match is exact, with no nearest tier. Asked for tier 5 without such an entry, the result
  // still carries the default tier 0, which tells a miss from a hit.
  return ContainerExtensions::FindValue(datas, [tier](const Data& d) { return d.tier == tier; });
}

void from_json(const nlohmann::json& json, CardColorPalette::Data& data) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "tier", data.tier);
  JsonMembers::Read(json, "bgTop", data.bgTop);
  JsonMembers::Read(json, "bgBottom", data.bgBottom);
  JsonMembers::Read(json, "normalExp", data.normalExp);
  JsonMembers::Read(json, "upgradeableExp", data.upgradeableExp);
  JsonMembers::Read(json, "tierText", data.tierText);
  JsonMembers::Read(json, "nameBg", data.nameBg);
}

void from_json(const nlohmann::json& json, CardColorPalette& palette) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "datas", palette.datas);
}
