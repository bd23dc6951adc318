/*
 * Looks up how a type of battle text appears and moves, and builds the default set of these looks.
 */
#include "battle/presentation/hpbars/BattleTextSettings.h"

#include <algorithm>

// Returns a copy, so a text can keep its setting independently of this object. With duplicates the
// earlier entry wins.
BattleTextSetting BattleTextSettings::GetData(BattleTextType type) const {
  const auto found = std::find_if(datas.begin(), datas.end(), [type](const BattleTextSetting& s) { return s.type == type; });
  if (found != datas.end()) return *found;
  BattleTextSetting none;
  none.type = type;
  return none;
}

std::shared_ptr<const BattleTextSettings> BattleTextSettings::Default() {
  using Anim = BattleTextSetting::Animation;
  using T = BattleTextAnimationType;
  auto settings = std::make_shared<BattleTextSettings>();
  const eng::Vector3 jitter{0.25f, 0.15f, 0.0f};
  // Hits pop and arc away from the unit's own side; skill hits pop harder and fly further.
  settings->datas.push_back({BattleTextType::Damage, {0.0f, 0.6f, 0.0f}, jitter,
                             {Anim{T::PunchScale, {0.4f, 0.4f, 0.0f}, 0.15f, 0.0f},
                              Anim{T::ParabolaMove, {0.0f, 0.5f, 0.0f}, 0.5f, 0.5f}},
                             0.5f, 0.25f});
  settings->datas.push_back({BattleTextType::SkillDamage, {0.0f, 0.8f, 0.0f}, jitter,
                             {Anim{T::PunchScale, {0.8f, 0.8f, 0.0f}, 0.2f, 0.0f},
                              Anim{T::PunchRotation, {0.0f, 0.0f, 15.0f}, 0.15f, 0.0f},
                              Anim{T::ParabolaMove, {0.0f, 0.7f, 0.0f}, 0.6f, 0.8f}},
                             0.7f, 0.3f});
  settings->datas.push_back({BattleTextType::Heal, {0.0f, 0.6f, 0.0f}, jitter,
                             {Anim{T::Move, {0.0f, 0.6f, 0.0f}, 0.8f, 0.0f}}, 0.6f, 0.3f});
  // These three share one look and differ only in type: a small pop, then a straight rise without
  // sideways drift.
  for (BattleTextType type : {BattleTextType::Buff, BattleTextType::Debuff, BattleTextType::Immune}) {
    settings->datas.push_back({type, {0.0f, 1.0f, 0.0f}, {0.1f, 0.1f, 0.0f},
                               {Anim{T::PunchScale, {0.3f, 0.3f, 0.0f}, 0.2f, 0.0f},
                                Anim{T::Move, {0.0f, 0.4f, 0.0f}, 0.6f, 0.0f}},
                               0.7f, 0.3f});
  }
  return settings;
}
