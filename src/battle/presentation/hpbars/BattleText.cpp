/*
 * Builds the floating text's template and plays one text from start to return. Initialize resets a
 * pooled text and starts two sequences side by side: one waits, fades and calls Finish, the other
 * runs the setting's animations in order. The outer transform follows the unit in LateUpdate while
 * the animations move the inner root, so the two motions add up without overwriting each other.
 * Finish stops the animations and hands the text back to the pool.
 */
#include "battle/presentation/hpbars/BattleText.h"

#include "battle/presentation/hpbars/BattleTextPool.h"
#include "foundation/utils/TweenUtils.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Random.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"

namespace {

// Texts are laid out in canvas pixels; a hundred make one world unit.
constexpr float kPixelScale = 0.01f;

struct Style {
  BattleTextType type;
  const char* name;
  eng::Color color;
  float size;
};

// One row for each text type; the template gets one label per row. A type without a row would show
// no label.
constexpr Style kStyles[] = {
    {BattleTextType::Damage, "Damage", {1.0f, 1.0f, 1.0f, 1.0f}, 30.0f},
    {BattleTextType::Heal, "Heal", {0.35f, 1.0f, 0.4f, 1.0f}, 30.0f},
    {BattleTextType::SkillDamage, "SkillDamage", {1.0f, 0.55f, 0.1f, 1.0f}, 40.0f},
    {BattleTextType::Buff, "Buff", {0.4f, 0.85f, 1.0f, 1.0f}, 26.0f},
    {BattleTextType::Debuff, "Debuff", {0.8f, 0.45f, 1.0f, 1.0f}, 26.0f},
    {BattleTextType::Immune, "Immune", {1.0f, 0.92f, 0.02f, 1.0f}, 28.0f},
};

// A random value on either side of zero: a range of 0.25 gives something between -0.25 and 0.25.
float Spread(float range) { return eng::Random::General().Range(-range, range); }

}  // namespace

void BattleText::RegisterTemplate() {
  eng::Template::Register(std::string(TemplateName), [](eng::GameObject& object) {
    object.AddComponent<eng::RectTransform>().SetSizeDelta({240.0f, 60.0f});
    BattleText& text = object.AddComponent<BattleText>();
    text.fadeGroup = &object.AddComponent<eng::CanvasGroup>();
    text.fadeGroup.Get()->SetBlocksRaycasts(false);
    text.settings = BattleTextSettings::Default();
    eng::Transform& root = eng::UIBuilder::CreateRect("Root", object.GetTransform(), {}, {240.0f, 60.0f}).GetTransform();
    root.SetLocalScale({kPixelScale, kPixelScale, kPixelScale});
    text.root = &root;
    // The labels lie on top of each other at the same spot; Initialize switches on the one that
    // fits and hides the rest.
    for (const Style& style : kStyles) {
      eng::Text& label = eng::UIBuilder::CreateText(style.name, root, {}, {240.0f, 60.0f}, "", style.size);
      label.SetAlignment(eng::TextAnchor::MiddleCenter);
      label.SetColor(style.color);
      label.SetOutlineWidth(2.0f);
      label.SetRaycastTarget(false);
      text.datas.push_back({style.type, &label.GetGameObject(), &label});
    }
  });
}

// Safe to call again on a text still playing, since it first stops what runs. With no target the
// text stays where it is, and without settings it uses an empty setting with no animations.
void BattleText::Initialize(BattleTextType type, SideType side, Character* target, const std::string& text) {
  _target = target;
  _setting = settings ? settings->GetData(type) : BattleTextSettings{}.GetData(type);
  // An old life sequence left running would call Finish and return the text in the middle of its
  // new showing.
  _lifeSeq.Kill();
  if (_aniSeq > 0) eng::Tweens::Kill(_aniSeq);
  _aniSeq = 0;

  eng::Transform& transform = GetTransform();
  if (target != nullptr) transform.SetPosition(target->GetTransform().Position());
  transform.SetLocalScale(eng::Vector3::one);
  eng::CanvasGroup* group = fadeGroup.Get();
  if (group != nullptr) group->SetAlpha(1.0f);

  eng::Transform* moving = root.Get();
  eng::Vector3 start;
  if (moving != nullptr) {
    const eng::Vector3 range = _setting.randOffset;
    // The scatter keeps texts shown shortly after each other from covering one another exactly. An
    // offset of 0.6 with a range of 0.15 starts between 0.45 and 0.75.
    start = _setting.offset + eng::Vector3(Spread(range.x), Spread(range.y), Spread(range.z));
    moving->SetLocalPosition(start);
    moving->SetLocalScale(eng::Vector3::one);
    moving->SetLocalRotation(eng::Quaternion::identity);
  }

  for (const Data& data : datas) {
    const bool shown = data.type == type;
    if (eng::GameObject* object = data.root.Get()) object->SetActive(shown);
    if (eng::Text* label = data.text.Get(); label != nullptr && shown) label->SetText(text);
  }

  _lifeSeq = eng::Tweens::NewSequence();
  // The fade follows the wait, so a lifetime of 0.5 s and a fadeout of 0.25 s return the text
  // after 0.75 s, whether or not its animations have ended.
  _lifeSeq.AppendInterval(_setting.lifetime);
  if (group != nullptr) _lifeSeq.Append(eng::Tweens::Fade(*group, 0.0f, _setting.fadeout));
  _lifeSeq.AppendCallback([this] { Finish(); }).SetTarget(*this);

  if (moving == nullptr) return;
  auto sequence = TweenUtils::Sequence<eng::Tweens>();
  _aniSeq = sequence.Id();
  // Right drifts towards positive x and any other side towards negative x: a spread of 0.5 ends
  // 0.5 to the right or to the left.
  const float sideSign = side == SideType::Right ? 1.0f : -1.0f;
  for (const BattleTextSetting::Animation& animation : _setting.animations) {
    const eng::Vector3 drift{sideSign * animation.spread, 0.0f, 0.0f};
    switch (animation.type) {
      case BattleTextAnimationType::PunchScale:
        sequence.Append(eng::Tweens::PunchScale(*moving, animation.value, animation.duration, 10, 1.0f));
        break;
      case BattleTextAnimationType::PunchRotation:
        sequence.Append(eng::Tweens::PunchRotation(*moving, animation.value, animation.duration, 10, 1.0f));
        break;
      case BattleTextAnimationType::Move:
        // The end point is measured from the start position, not from where the previous animation
        // stopped, so two moves in one list do not add up.
        sequence.Append(eng::Tweens::LocalMove(*moving, start + animation.value + drift, animation.duration));
        break;
      // Only value.y is used here, as the height of the arc; the way along the ground comes from
      // the spread. The added height is 4hv - 4hv²: with h = 0.5 it is 0 at v = 0, 0.5 halfway and
      // 0 again at v = 1.
      case BattleTextAnimationType::ParabolaMove: {
        const eng::Vector3 end = start + drift;
        const float h = animation.value.y;
        // Getter and setter share this progress value, which has to outlive the call because the
        // tween keeps using it.
        auto x = std::make_shared<float>(0.0f);
        eng::Handle<eng::Transform> handle = moving;
        auto set = [x, handle, start, end, h](float value) {
          *x = value;
          eng::Transform* t = handle.Get();
          if (t == nullptr) return;
          t->SetLocalPosition({eng::Mathf::Lerp(start.x, end.x, value),
                               eng::Mathf::Lerp(start.y, end.y, value) + 4.0f * h * value - 4.0f * h * value * value,
                               eng::Mathf::Lerp(start.z, end.z, value)});
        };
        sequence.Append(eng::Tweens::To([x] { return *x; }, set, 1.0f, animation.duration).SetTarget(*moving));
        break;
      }
    }
  }
  sequence.SetTarget(*this);
}

// The animations are stopped before the return, so none of them moves a text that is back in the
// pool.
void BattleText::Finish() {
  if (_aniSeq > 0) eng::Tweens::Kill(_aniSeq);
  _aniSeq = 0;
  BattleTextPool::Return(*this);
}

// When the unit is gone the text stays at its last position and plays to its end there.
void BattleText::LateUpdate() {
  if (Character* target = _target.Get()) GetTransform().SetPosition(target->GetTransform().Position());
}

void BattleText::OnDisable() { _target = {}; }
