/*
 * Builds the list of attribute icons for a card by joining the card's balance data with the icons
 * read from JSON. No value means the card could not be looked up; an empty list means it was found
 * but has nothing to show.
 */
#include "foundation/presentation/HeroAttrIconTable.h"

#include "foundation/balance/BalanceDataManager.h"
#include "foundation/presentation/PresentationJson.h"

std::optional<std::vector<ImageRef>> HeroAttrIconTable::GetIcons(int cardType) const {
  const BalanceDataManager* balance = SingletonDataAsset<BalanceDataManager>::Instance();
  if (balance == nullptr) return std::nullopt;
  return GetIcons(cardType, *balance);
}

std::optional<std::vector<ImageRef>> HeroAttrIconTable::GetIcons(int cardType, const BalanceDataManager& balance) const {
  const std::optional<CardData> card = balance.FindCard(cardType);
  if (!card) return std::nullopt;
  std::vector<ImageRef> icons;
  // Cards other than heroes end here with an empty list, before the hero fields are read.
  if (card->category != CardCategory::Hero) return icons;
  for (const RoleIcon& role : roles) {
    if (role.role != card->hero.role) continue;
    if (!role.icon.IsNone()) icons.push_back(role.icon);
    // The first entry for the role ends the search even when its icon is none. A flying hero that
    // spawns at the back gets role, air and back icons, in that order.
    break;
  }
  if (card->hero.isAir) icons.push_back(airIcon);
  if (card->hero.spawnLocation == SpawnLoc::Back) icons.push_back(backIcon);
  return icons;
}

void from_json(const nlohmann::json& json, HeroAttrIconTable::RoleIcon& data) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "role", data.role);
  JsonMembers::Read(json, "icon", data.icon);
}

void from_json(const nlohmann::json& json, HeroAttrIconTable& table) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "roles", table.roles);
  JsonMembers::Read(json, "airIcon", table.airIcon);
  JsonMembers::Read(json, "groundIcon", table.groundIcon);
  JsonMembers::Read(json, "backIcon", table.backIcon);
}
