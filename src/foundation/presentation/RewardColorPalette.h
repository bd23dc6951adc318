#pragma once

#include <nlohmann/json_fwd.hpp>

#include "foundation/balance/SharedList.h"
#include "foundation/presentation/Rgba.h"

// The kinds of reward a reward popup shows.
enum class RewardCategory : int { Normal = 0, Premium = 1, Free = 2 };

// Reward popup backgrounds per reward kind.
class RewardColorPalette {
 public:
  struct Data {
    RewardCategory type = RewardCategory::Normal;
    Rgba bg1, bg2;
  };

  SharedList<Data> datas;

  Data Find(RewardCategory type) const;
};

void from_json(const nlohmann::json& json, RewardColorPalette::Data& data);
void from_json(const nlohmann::json& json, RewardColorPalette& palette);
