#pragma once

#include <nlohmann/json_fwd.hpp>

#include "foundation/balance/SharedList.h"
#include "foundation/presentation/AssetRef.h"
#include "foundation/singletons/SingletonDataAsset.h"

// Icons of the top ranks of a rank list.
class RankIconTable : public SingletonDataAsset<RankIconTable> {
 public:
  struct Data {
    int rank = 0;
    ImageRef icon;
  };

  SharedList<Data> icons;

  // None for a rank without an entry.
  ImageRef GetIcon(int rank) const;
};

void from_json(const nlohmann::json& json, RankIconTable::Data& data);
void from_json(const nlohmann::json& json, RankIconTable& table);
