#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/presentation/Character.h"
#include "battle/presentation/hpbars/BattleTextSettings.h"
#include "foundation/BattleTypes.h"
#include "platform/anim/Tween.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace eng {
class CanvasGroup;
class GameObject;
class Text;
class Transform;
}  // namespace eng

// One floating text over a unit (damage, heal, status effect, immunity): it follows the unit,
// plays its setting's animations one after another, fades and goes back to the text pool.
class BattleText final : public eng::Component {
 public:
  static constexpr std::string_view TemplateName = "Battle/BattleText";

  struct Data {
    BattleTextType type = BattleTextType::Damage;
    eng::Handle<eng::GameObject> root;
    eng::Handle<eng::Text> text;
  };

  eng::Handle<eng::Transform> root;
  std::shared_ptr<const BattleTextSettings> settings;
  eng::Handle<eng::CanvasGroup> fadeGroup;
  std::vector<Data> datas;

  // The placeholder text, built in code; registered once.
  static void RegisterTemplate();

  void Initialize(BattleTextType type, SideType side, Character* target, const std::string& text);

  Character* Target() const { return _target.Get(); }
  const BattleTextSetting& Setting() const { return _setting; }
  int AnimationSequenceId() const { return _aniSeq; }

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Finish();

  int _aniSeq = 0;
  eng::Handle<Character> _target;
  BattleTextSetting _setting;
  eng::Sequence _lifeSeq;
};
