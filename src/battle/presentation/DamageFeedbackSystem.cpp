/*
 * Turns damage and immunity events into visible feedback. The work is done in event handlers
 * subscribed in OnCreate, so the update is empty. A flash is requested by adding a FlashComponent
 * to the target, while the shake and the vignette pulse run as tweens. The pulse's id is the one
 * state kept between events, and it stops pulses from overlapping.
 */
#include "battle/presentation/DamageFeedbackSystem.h"

#include "battle/presentation/Character.h"
#include "battle/presentation/ListenerGuard.h"
#include "battle/presentation/PresentationSettings.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/components/FlashComponent.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "foundation/events/BattleEventData.h"
#include "foundation/events/EventBus.h"
#include "foundation/utils/TweenUtils.h"
#include "platform/anim/Tweens.h"
#include "platform/ecs/World.h"
#include "platform/engine/Transform.h"
#include "platform/gfx/Vignette.h"

namespace {

constexpr FlashComponent::Color kAttackFlash{1.0f, 1.0f, 1.0f, 1.0f};
constexpr FlashComponent::Color kSkillFlash{1.0f, 0.0f, 0.0f, 1.0f};
// (255, 235, 4) in 8-bit channels.
constexpr FlashComponent::Color kImmuneFlash{1.0f, 0.922f, 0.016f, 1.0f};

}  // namespace

void DamageFeedbackSystem::OnCreate(ecs::World&) {
  EventBus& events = _context.Events();
  _subscriptions.Add(events.damaged.Subscribe([this](const DamagedEventData& data) {
    GuardListener("DamageFeedbackSystem.damaged", [&] { OnDamaged(data); });
  }));
  _subscriptions.Add(events.immuned.Subscribe([this](const EntityEventData& data) {
    GuardListener("DamageFeedbackSystem.immuned", [&] { OnImmuned(data); });
  }));
}

// The subscribed callbacks hold this system's bare pointer, so they must be gone before it is.
void DamageFeedbackSystem::OnDestroy(ecs::World&) { _subscriptions.Clear(); }

void DamageFeedbackSystem::OnDamaged(const DamagedEventData& data) {
  ecs::World& world = EntityWorld();
  // A hit for 0 shows nothing, and the target may already have been removed when its event
  // arrives.
  if (data.amt == 0 || !world.Exists(data.target)) return;

  // A target without parameters still flashes and shakes; it just cannot be recognised as the own
  // nexus.
  if (world.Has<ParameterComponent>(data.target)) {
    const ParameterComponent target = world.Get<ParameterComponent>(data.target);
    if (target.unitType == UnitType::Nexus && target.team == _context.GetBattle().MyTeam()) PulseVignette();
  }

  const bool skill = data.skill > 0;
  // A skill hit gets 0.2 where a plain attack gets 0.1, so it differs from an attack by more than
  // its colour.
  world.Add(data.target, FlashComponent{skill ? kSkillFlash : kAttackFlash, skill ? 0.2f : 0.1f, 0.0f});

  const std::shared_ptr<CharacterRef> ref = world.FindManaged<CharacterRef>(data.target);
  Character* character = ref ? ref->Get() : nullptr;
  eng::Transform* body = character ? character->Body() : nullptr;
  // A body that is already tweening is left to finish, so hits in quick succession do not pile
  // shakes on top of each other.
  if (body && !eng::Tweens::IsTweening(*body)) eng::Tweens::ShakePosition(*body, 0.1f, 0.1f, 5, 90.0f, false, true);
}

void DamageFeedbackSystem::OnImmuned(const EntityEventData& data) {
  ecs::World& world = EntityWorld();
  if (!world.Exists(data.entity)) return;
  world.Add(data.entity, FlashComponent{kImmuneFlash, 0.1f, 0.0f});
}

void DamageFeedbackSystem::PulseVignette() {
  // A pulse killed from outside never reaches its last step; it no longer blocks the next one.
  if (*_vignetteSeqId != 0 && eng::Tweens::IsTweening(*_vignetteSeqId)) return;
  // Without a profile or a vignette in it there is nothing to pulse, and the id stays free for a
  // later try.
  const std::shared_ptr<eng::VolumeProfile> profile = PresentationSettings::VolumeProfile();
  if (!profile || !profile->GetVignette()) return;
  // Both callbacks hold the profile but look the vignette up on each call, so one removed during
  // the pulse reads as 0 and its writes are dropped.
  auto get = [profile] { return profile->GetVignette() ? profile->GetVignette()->intensity : 0.0f; };
  auto set = [profile](float value) {
    if (eng::Vignette* vignette = profile->GetVignette()) vignette->intensity = value;
  };
  auto sequence = TweenUtils::Sequence<eng::Tweens>();
  *_vignetteSeqId = sequence.Id();
  // With the constants as they are, the intensity goes to 0.4 in 0.1 s and back to 0 in another
  // 0.1 s, and then the id is cleared. Further hits within those 0.2 s share the running pulse. It
  // ends at 0 whatever the intensity was before.
  sequence.Append(eng::Tweens::To(get, set, VignettePeak, VignetteStepTime))
      .Append(eng::Tweens::To(get, set, 0.0f, VignetteStepTime))
      .AppendCallback([seqId = _vignetteSeqId] { *seqId = 0; });
}
