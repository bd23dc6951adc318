/*
 * Declares a table of two-colour mission backgrounds, filled by the from_json functions and
 * searched by type number.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "foundation/balance/SharedList.h"
#include "foundation/presentation/Rgba.h"

// Event mission backgrounds per event style.
class EventMissionColorPalette {
 public:
  struct Data {
    int type = 0;
    Rgba bg1, bg2;
    float bgTransition = 0.0f;
  };

  SharedList<Data> datas;

  // A type without an entry gives a default record, with type 0 and bgTransition 0.
  Data Find(int type) const;
};

void from_json(const nlohmann::json& json, EventMissionColorPalette::Data& data);
void from_json(const nlohmann::json& json, EventMissionColorPalette& palette);
