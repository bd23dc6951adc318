#pragma once

#include <nlohmann/json_fwd.hpp>

#include "foundation/balance/SharedList.h"
#include "foundation/presentation/AssetRef.h"
#include "foundation/singletons/SingletonDataAsset.h"

// League tier icons, one per tier from 0.
class TierIconTable : public SingletonDataAsset<TierIconTable> {
 public:
  SharedList<ImageRef> icons;

  // A tier past the last icon takes the last one. A negative tier or an empty table is out of
  // range (std::out_of_range).
  ImageRef GetIcon(int tier) const;
};

void from_json(const nlohmann::json& json, TierIconTable& table);
