#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/BattleTypes.h"
#include "foundation/balance/BalanceEnums.h"
#include "foundation/balance/SharedList.h"
#include "foundation/presentation/AssetRef.h"
#include "foundation/presentation/CharacterFxData.h"
#include "foundation/singletons/SingletonDataAsset.h"
#include "platform/math/Vector3.h"

struct CommonFxData {
  TemplateRef templ;  // "template" in the table
  eng::Vector3 offset;
};

struct HitFxData {
  TemplateRef melee, ranged, spell, leftNexus, rightNexus;
  eng::Vector3 offset;
};

struct StatusEffectFxData {
  StatusEffectType type = StatusEffectType::None;
  TemplateRef templ;
  eng::Vector3 offset;
};

struct SpellFxData {
  struct ExtraSpawn {
    eng::Vector3 offset;
    float delay = 0.0f;
    float speed = 0.0f;
  };

  SpellAction action = SpellAction::None;
  TemplateRef main;
  float duration = 0.0f;
  TemplateRef explosion;
  TemplateRef use;
  SharedList<TemplateRef> warningMarks;  // one per side
  SharedList<ExtraSpawn> extraSpawns;

  // The side's warning mark, else the first one; none when there are none. A negative side is
  // out of range.
  TemplateRef GetWarningMark(SideType side) const;
};

struct HeroCardFrameFxData {
  int tier = 0;
  TemplateRef templ;
};

struct SpellCardFrameFxData {
  int stack = 0;
  TemplateRef templ;
};

// The effects: common battle effects, hits, per character, per status effect and spell action,
// hand-card frames, reward popups and card replacement.
class FxTable : public SingletonDataAsset<FxTable> {
 public:
  TemplateRef touch;
  CommonFxData spawn, heal, shield, revive, projectileMiss, nexusDust;
  HitFxData hit;
  std::vector<std::shared_ptr<const CharacterFxData>> characters;
  SharedList<StatusEffectFxData> statusEffects;
  SharedList<SpellFxData> spells;
  SharedList<HeroCardFrameFxData> heroCardFrames;
  SharedList<SpellCardFrameFxData> spellCardFrames;
  TemplateRef premiumSeasonReward, freeSeasonReward, commonReward;
  CommonFxData replaceCardT1, replaceCardT2, replaceCardT3, replaceCardT4;

  // The effects of a character skeleton; null when the table has none.
  const CharacterFxData* Find(const SkeletonRef& skeleton) const;
  // All-zero records when the table has no entry.
  SpellFxData Find(SpellAction action) const;
  StatusEffectFxData Find(StatusEffectType type) const;
  // A hero card's frame by its tier, any other card's by its spell stack; none without an entry.
  TemplateRef GetHeroCardFrame(int tier) const;
  TemplateRef GetSpellCardFrame(int stack) const;
};

void from_json(const nlohmann::json& json, CommonFxData& data);
void from_json(const nlohmann::json& json, HitFxData& data);
void from_json(const nlohmann::json& json, StatusEffectFxData& data);
void from_json(const nlohmann::json& json, SpellFxData::ExtraSpawn& data);
void from_json(const nlohmann::json& json, SpellFxData& data);
void from_json(const nlohmann::json& json, HeroCardFrameFxData& data);
void from_json(const nlohmann::json& json, SpellCardFrameFxData& data);
void from_json(const nlohmann::json& json, FxTable& table);
