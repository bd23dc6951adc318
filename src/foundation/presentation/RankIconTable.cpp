/*
 * Looks up a rank's icon in a list read from JSON.
 */
#include "foundation/presentation/RankIconTable.h"

#include "foundation/presentation/PresentationJson.h"
#include "foundation/utils/ContainerExtensions.h"

// Matches the stored rank, not the position in the list, so entries may stand in any order and
// ranks may have gaps.
ImageRef RankIconTable::GetIcon(int rank) const {
  return ContainerExtensions::FindValue(icons, [rank](const Data& d) { return d.rank == rank; }).icon;
}

void from_json(const nlohmann::json& json, RankIconTable::Data& data) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "rank", data.rank);
  JsonMembers::Read(json, "icon", data.icon);
}

void from_json(const nlohmann::json& json, RankIconTable& table) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "icons", table.icons);
}
