#pragma once

#include <nlohmann/json_fwd.hpp>

#include "foundation/presentation/Rgba.h"

struct HpBarColorSet {
  Rgba hpText, hpFg, hpBg, levelFg, levelBg, nexusHp;
};

// Hit-point bar colours of the controlled player's units, of teammates' and of the other team's.
class HpBarColorPalette {
 public:
  const HpBarColorSet& MyColor() const { return _myColor; }
  const HpBarColorSet& FriendColor() const { return _friendColor; }
  const HpBarColorSet& OpponentColor() const { return _opponentColor; }

  friend void from_json(const nlohmann::json& json, HpBarColorPalette& palette);

 private:
  HpBarColorSet _myColor;
  HpBarColorSet _friendColor;
  HpBarColorSet _opponentColor;
};

void from_json(const nlohmann::json& json, HpBarColorSet& set);
