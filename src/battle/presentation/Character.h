#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "battle/simulation/components/HitEventType.h"
#include "foundation/presentation/CharacterFxData.h"
#include "foundation/presentation/SoundTable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/gfx/Color.h"
#include "platform/math/Vector3.h"

namespace eng {
class Animator;
class GameObject;
class SkeletonAnimation;
class Transform;
}  // namespace eng

// The view of one unit or lobby avatar: a wrapper object holding one rig of a card's art (its
// skeleton, renderer and animator), the art's effect and sound sets, its hit times and a shadow.
// Battle entities keep it as a managed CharacterRef.
class Character final : public eng::Component {
 public:
  static constexpr std::string_view DieState = "Base Layer.die";
  static constexpr std::string_view RebirthState = "Base Layer.rebirth";
  static constexpr std::string_view IsMovingParameter = "isMoving";
  static const int IsMovingHash;
  static const int DieStateHash;
  static const int RebirthStateHash;

  // Finds the rig below the wrapper and sets the character up: idle, on the ground, untinted,
  // invisible for its first frame (so nothing shows before it is placed), visible from the next.
  void Initialize();

  const CharacterFxData& FxData() const { return *_fxData; }
  const CharacterSoundData& SoundData() const { return _soundData; }

  // The rig: what the hit shake moves and what flies above the wrapper.
  eng::Transform* Body() const;
  eng::SkeletonAnimation* Rig() const { return _rig.Get(); }
  eng::Animator* StateMachine() const { return _animator.Get(); }
  eng::GameObject* Shadow() const { return _shadow.Get(); }

  float Height() const { return _height; }
  // The art's height at the rig's scale, times `scale` when it is above 0.
  void UpdateHeight(float scale = 0.0f);

  float FlyingHeight() const { return _flyingHeight; }
  void SetFlyingHeight(float height);
  void SetShadowSize(eng::Vector3 size);

  // Fades the whole art; the shadow shows only above 0.1.
  void SetAlpha(float alpha);
  // The tint added on top of the art; black adds none.
  void SetBlackColor(eng::Color color);
  void SetVisible(bool visible);
  void SetMoving(bool moving);

  void ChangeToAttackState();
  // "skill2" for skill 2, "skill1" for any other.
  void ChangeToSkillState(int skill);
  // A rig without a die state hides instead.
  void ChangeToDieState();
  void ChangeToRebirth();
  bool IsInDieState() const;

  // The bone's world position, or the rig's without such a bone.
  eng::Vector3 FindBonePosition(std::string_view name) const;
  const std::vector<float>& GetHitTimes(HitEventType type) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  eng::Routine Reveal();
  void BuildHitTimes();
  void ShowShadow(bool shown);

  eng::Handle<eng::SkeletonAnimation> _rig;
  eng::Handle<eng::Animator> _animator;
  std::shared_ptr<const CharacterFxData> _fxData = std::make_shared<const CharacterFxData>();
  CharacterSoundData _soundData;
  std::array<std::vector<float>, static_cast<int>(HitEventType::Max)> _hitTimes;
  float _flyingHeight = 0.0f;
  float _height = 0.0f;
  eng::Handle<eng::GameObject> _shadow;
};

// How battle entities keep their character.
using CharacterRef = eng::Handle<Character>;
