#pragma once

#include <nlohmann/json_fwd.hpp>

#include "foundation/balance/SharedList.h"
#include "foundation/core/GameResource.h"
#include "foundation/presentation/AssetRef.h"
#include "foundation/singletons/SingletonDataAsset.h"

struct GameResourceIconData {
  GameResourceCategory type = GameResourceCategory::None;
  ImageRef large;
  ImageRef small;
};

// Icons of granted items by their category.
class GameResourceIconTable : public SingletonDataAsset<GameResourceIconTable> {
 public:
  SharedList<GameResourceIconData> icons;

  // An all-none record for a category without an entry.
  GameResourceIconData Find(GameResourceCategory type) const;
};

void from_json(const nlohmann::json& json, GameResourceIconData& data);
void from_json(const nlohmann::json& json, GameResourceIconTable& table);
