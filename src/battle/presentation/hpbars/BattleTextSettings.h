#pragma once

#include <memory>
#include <vector>

#include "platform/math/Vector3.h"

enum class BattleTextType : int { Damage = 0, Heal = 1, SkillDamage = 2, Buff = 3, Debuff = 4, Immune = 5 };

enum class BattleTextAnimationType : int { PunchScale = 0, PunchRotation = 1, Move = 2, ParabolaMove = 3 };

// How one kind of floating battle text appears, moves and fades.
struct BattleTextSetting {
  struct Animation {
    BattleTextAnimationType type = BattleTextAnimationType::PunchScale;
    eng::Vector3 value;
    float duration = 0.0f;
    float spread = 0.0f;  // sideways drift, away from the unit's own side
  };

  BattleTextType type = BattleTextType::Damage;
  eng::Vector3 offset;
  eng::Vector3 randOffset;
  std::vector<Animation> animations;
  float lifetime = 0.0f;
  float fadeout = 0.0f;
};

// The settings of every kind of battle text.
class BattleTextSettings {
 public:
  std::vector<BattleTextSetting> datas;

  // The first entry of that type; an all-zero one (shown and faded at once) when there is none.
  BattleTextSetting GetData(BattleTextType type) const;

  // The client's own look of the texts.
  static std::shared_ptr<const BattleTextSettings> Default();
};
