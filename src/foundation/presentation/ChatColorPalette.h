#pragma once

#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "foundation/balance/SharedList.h"
#include "foundation/presentation/Rgba.h"

// Chat colours: the rank text by rank range, and the line background (the player's own lines
// stand out).
class ChatColorPalette {
 public:
  struct Data {
    int start = 0;
    int end = 0;
    Rgba color;
  };

  Rgba defaultRankColor;
  Rgba myBgColor;
  Rgba defaultBgColor;
  SharedList<Data> datas;

  // myBgColor for the logged-in player's own user id, defaultBgColor for anyone else's.
  Rgba GetBgColor(std::string_view userId) const;
  // The colour of the first range holding the rank (both ends included); defaultRankColor when none.
  Rgba GetColor(int rank) const;
};

void from_json(const nlohmann::json& json, ChatColorPalette::Data& data);
void from_json(const nlohmann::json& json, ChatColorPalette& palette);
