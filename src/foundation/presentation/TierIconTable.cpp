/*
 * Picks a tier's icon by its position in a list read from JSON.
 */
#include "foundation/presentation/TierIconTable.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "foundation/presentation/PresentationJson.h"

ImageRef TierIconTable::GetIcon(int tier) const {
  // Must come first: a negative tier cast to size_t would turn huge and pick the last icon, and
  // size() - 1 would wrap around on an empty list.
  if (tier < 0 || icons.empty()) {
    throw std::out_of_range("no tier icon for tier " + std::to_string(tier) + " among " +
                            std::to_string(icons.size()));
  }
  // With five icons, tier 7 gives min(7, 4), the icon at index 4.
  return icons[std::min(static_cast<std::size_t>(tier), icons.size() - 1)];
}

void from_json(const nlohmann::json& json, TierIconTable& table) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "icons", table.icons);
}
