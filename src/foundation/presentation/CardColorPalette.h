#pragma once

#include <nlohmann/json_fwd.hpp>

#include "foundation/balance/SharedList.h"
#include "foundation/presentation/Rgba.h"

// Card tile colours per card tier.
class CardColorPalette {
 public:
  struct Data {
    int tier = 0;
    Rgba bgTop, bgBottom, normalExp, upgradeableExp, tierText, nameBg;
  };

  SharedList<Data> datas;

  // All-zero colours for a tier without an entry.
  Data Find(int tier) const;
};

void from_json(const nlohmann::json& json, CardColorPalette::Data& data);
void from_json(const nlohmann::json& json, CardColorPalette& palette);
