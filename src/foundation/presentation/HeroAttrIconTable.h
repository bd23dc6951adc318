#pragma once

#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/balance/BalanceEnums.h"
#include "foundation/balance/SharedList.h"
#include "foundation/presentation/AssetRef.h"
#include "foundation/singletons/SingletonDataAsset.h"

class BalanceDataManager;

// The attribute icons of a hero card: its role, air, and a spawn at the back.
class HeroAttrIconTable : public SingletonDataAsset<HeroAttrIconTable> {
 public:
  struct RoleIcon {
    HeroRoleType role = HeroRoleType::Warrior;
    ImageRef icon;
  };

  SharedList<RoleIcon> roles;
  ImageRef airIcon;
  ImageRef groundIcon;  // no lookup uses it
  ImageRef backIcon;

  // The card's icons in order: role, air, back. Empty for a card that is not a hero; no value for a
  // card type that the balance data lacks (or while no balance data is loaded).
  std::optional<std::vector<ImageRef>> GetIcons(int cardType) const;
  std::optional<std::vector<ImageRef>> GetIcons(int cardType, const BalanceDataManager& balance) const;
};

void from_json(const nlohmann::json& json, HeroAttrIconTable::RoleIcon& data);
void from_json(const nlohmann::json& json, HeroAttrIconTable& table);
