/*
 * Fills the hit-point bar colours from JSON in two levels: the palette's three sides each read as
 * a set of six colours, and each colour is parsed by the Rgba reader of PresentationJson.
 */
#include "foundation/presentation/HpBarColorPalette.h"

#include "foundation/presentation/PresentationJson.h"

void from_json(const nlohmann::json& json, HpBarColorSet& set) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "hpText", set.hpText);
  JsonMembers::Read(json, "hpFg", set.hpFg);
  JsonMembers::Read(json, "hpBg", set.hpBg);
  JsonMembers::Read(json, "levelFg", set.levelFg);
  JsonMembers::Read(json, "levelBg", set.levelBg);
  JsonMembers::Read(json, "nexusHp", set.nexusHp);
}

// A side missing from the JSON keeps its default set, whose colours are all zero, alpha included.
void from_json(const nlohmann::json& json, HpBarColorPalette& palette) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "myColor", palette._myColor);
  JsonMembers::Read(json, "friendColor", palette._friendColor);
  JsonMembers::Read(json, "opponentColor", palette._opponentColor);
}
