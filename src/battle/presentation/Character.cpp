/*
 * Drives one rig and its pooled shadow for a battle unit or avatar. Enabling the component borrows
 * the shadow, and Initialize then finds the rig, looks up effects and sounds by the rig's key,
 * collects hit times and starts the one-frame reveal. After that, callers switch animator states
 * and adjust height, tint and visibility. Rig, animator and shadow are handles that may be empty,
 * so the methods test them before use.
 */
#include "battle/presentation/Character.h"

#include "battle/presentation/PresentationSettings.h"
#include "battle/presentation/TemplatePool.h"
#include "foundation/presentation/FxTable.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"

const int Character::IsMovingHash = eng::Animator::StringToHash(Character::IsMovingParameter);
// These hash the full path with the layer name, because IsInDieState compares against a full path
// hash, while Play is given the short state names.
const int Character::DieStateHash = eng::Animator::StringToHash(Character::DieState);
const int Character::RebirthStateHash = eng::Animator::StringToHash(Character::RebirthState);

namespace {

// GetHitTimes returns a reference, so its empty answer needs storage that outlives the call.
const std::vector<float> kNoTimes;

// The table's entry for the art, shared with the table; an empty set without one.
std::shared_ptr<const CharacterFxData> FindFx(const SkeletonRef& skeleton) {
  if (const FxTable* table = FxTable::Instance()) {
    for (const std::shared_ptr<const CharacterFxData>& entry : table->characters) {
      if (entry && entry->target == skeleton) return entry;
    }
  }
  // Returning an empty set instead of null lets FxData() dereference the pointer unchecked.
  return std::make_shared<const CharacterFxData>();
}

}  // namespace

// Relies on OnEnable having run first: whether _shadow is set decides if the rig's painted shadow
// slot is cleared or kept.
void Character::Initialize() {
  eng::SkeletonAnimation* rig = GetGameObject().GetComponentInChildren<eng::SkeletonAnimation>(true);
  _rig = rig;
  _animator = rig ? rig->GetComponent<eng::Animator>() : nullptr;
  if (rig) {
    rig->SetSortingLayerName("Character");
    rig->SetEnabled(true);
  }
  if (eng::Animator* animator = _animator.Get()) animator->Play("stay", 0, 0.0f);
  SetFlyingHeight(0.0f);

  const SkeletonRef skeleton(rig && rig->Data() ? rig->Data()->key : std::string());
  _fxData = FindFx(skeleton);
  // Cleared first so that sounds of an earlier rig don't remain when there is no sound table.
  _soundData = {};
  if (const SoundTable* sounds = SoundTable::Instance()) _soundData = sounds->FindSound(skeleton);
  BuildHitTimes();

  // The shadow object stands in for the rig's own painted one.
  if (rig && rig->GetSkeleton()) rig->GetSkeleton()->SetSlotColor("shadow", _shadow ? eng::Color::clear : eng::Color::white);
  SetBlackColor(eng::Color::black);
  UpdateHeight();
  SetAlpha(0.0f);
  StartCoroutine(Reveal());
}

eng::Routine Character::Reveal() {
  co_await eng::NextFrame();
  // Measured again because the rig's scale may have changed since Initialize.
  UpdateHeight();
  SetAlpha(1.0f);
}

// Entry k serves the HitEventType whose value is k, so the clip order must follow the enum and its
// Max must not exceed the number of clips.
void Character::BuildHitTimes() {
  static constexpr const char* kClips[] = {"attack1", "skill1", "skill2"};
  eng::SkeletonAnimation* rig = _rig.Get();
  const std::shared_ptr<const eng::RigData> data = rig ? rig->Data() : nullptr;
  for (std::size_t k = 0; k < _hitTimes.size(); ++k) {
    std::vector<float> times;
    if (data) {
      // Art without a skill clip borrows the hit times of attack1.
      const char* clip = data->FindClip(kClips[k]) ? kClips[k] : "attack1";
      times = data->EventTimes(clip, "hit");
    }
    // Keeps every list non-empty: a clip without hit events, or a missing rig, counts as one hit
    // at time 0.
    if (times.empty()) times.push_back(0.0f);
    _hitTimes[k] = std::move(times);
  }
}

const std::vector<float>& Character::GetHitTimes(HitEventType type) const {
  const auto index = static_cast<std::size_t>(type);
  return index < _hitTimes.size() ? _hitTimes[index] : kNoTimes;
}

eng::Transform* Character::Body() const {
  eng::SkeletonAnimation* rig = _rig.Get();
  return rig ? &rig->GetTransform() : nullptr;
}

void Character::UpdateHeight(float scale) {
  eng::SkeletonAnimation* rig = _rig.Get();
  if (!rig || !rig->Data()) return;
  // Computed afresh from the rig data, so repeated scales don't accumulate: art height 2 at rig
  // scale 1.5 gives 3, and a scale of 2 makes it 6 on each call.
  _height = rig->Data()->height * rig->GetTransform().LocalScale().y;
  if (scale > 0.0f) _height *= scale;
}

void Character::SetFlyingHeight(float height) {
  _flyingHeight = height;
  if (eng::Transform* body = Body()) {
    const eng::Vector3 local = body->LocalPosition();
    // Only the rig rises. The wrapper and the shadow parented to it stay on the ground.
    body->SetLocalPosition({local.x, height, local.z});
  }
}

void Character::SetShadowSize(eng::Vector3 size) {
  if (eng::GameObject* shadow = _shadow.Get()) shadow->GetTransform().SetLocalScale(size);
}

void Character::ShowShadow(bool shown) {
  if (eng::GameObject* shadow = _shadow.Get()) shadow->SetActive(shown);
}

void Character::SetAlpha(float alpha) {
  eng::SkeletonAnimation* rig = _rig.Get();
  if (!rig || !rig->GetSkeleton()) return;
  // SetVisible switches the shadow too, so the later of the two calls decides whether it shows.
  ShowShadow(alpha > 0.1f);
  eng::Skeleton& skeleton = *rig->GetSkeleton();
  skeleton.SetColor(skeleton.GetColor().WithAlpha(alpha));
}

void Character::SetBlackColor(eng::Color color) {
  eng::SkeletonAnimation* rig = _rig.Get();
  if (rig && rig->GetSkeleton()) rig->GetSkeleton()->SetBlackColor(color);
}

void Character::SetVisible(bool visible) {
  if (eng::SkeletonAnimation* rig = _rig.Get()) rig->SetEnabled(visible);
  ShowShadow(visible);
}

void Character::SetMoving(bool moving) {
  if (eng::Animator* animator = _animator.Get()) animator->SetBool(IsMovingParameter, moving);
}

void Character::ChangeToAttackState() {
  if (eng::Animator* animator = _animator.Get()) animator->Play("attack", 0, 0.0f);
}

void Character::ChangeToSkillState(int skill) {
  if (eng::Animator* animator = _animator.Get()) animator->Play(skill == 2 ? "skill2" : "skill1", 0, 0.0f);
}

void Character::ChangeToDieState() {
  eng::Animator* animator = _animator.Get();
  if (animator && animator->HasState(0, DieStateHash)) {
    animator->Play("die", 0, 0.0f);
    return;
  }
  // The disabled rig is also the mark by which IsInDieState recognises death for art without a die
  // state.
  if (eng::SkeletonAnimation* rig = _rig.Get()) rig->SetEnabled(false);
  ShowShadow(false);
}

void Character::ChangeToRebirth() {
  eng::Animator* animator = _animator.Get();
  if (animator && animator->HasState(0, RebirthStateHash)) animator->Play("rebirth", 0, 0.0f);
}

bool Character::IsInDieState() const {
  eng::Animator* animator = _animator.Get();
  if (animator && animator->HasState(0, DieStateHash)) return animator->CurrentStateFullPathHash(0) == DieStateHash;
  eng::SkeletonAnimation* rig = _rig.Get();
  // Without a die state, a missing or hidden rig counts as dead, including one hidden through
  // SetVisible.
  return !rig || !rig->Enabled();
}

eng::Vector3 Character::FindBonePosition(std::string_view name) const {
  eng::SkeletonAnimation* rig = _rig.Get();
  if (!rig) return GetTransform().Position();
  // The rig answers with its own position for a bone it lacks.
  return rig->BoneWorldPosition(name);
}

void Character::OnEnable() {
  // One shadow at a time: a live one is kept. If the pool or the shadow's name is missing, the
  // character goes without and the next enable tries again.
  if (_shadow) return;
  const std::string& shadow = PresentationSettings::Instance().shadow;
  TemplatePool* pool = TemplatePool::Instance();
  if (!pool || shadow.empty()) return;
  eng::GameObject* wrapper = pool->Spawn(shadow, eng::Vector3::one);
  if (!wrapper) return;
  wrapper->GetTransform().SetParent(&GetTransform(), false);
  wrapper->GetTransform().SetLocalPosition(eng::Vector3::zero);
  _shadow = wrapper;
}

void Character::OnDisable() {
  eng::GameObject* shadow = _shadow.Get();
  // Cleared before either early exit, so a later OnEnable spawns a new shadow instead of holding
  // on to one given back to the pool.
  _shadow.Reset();
  // Being destroyed: the shadow goes with the wrapper, whose children the engine is taking down.
  if (IsDestroyed()) return;
  // A shadow someone else took or retagged is left alone.
  if (shadow && shadow->CompareTag(TemplatePool::PooledFxTag)) TemplatePool::Return(shadow);
}
