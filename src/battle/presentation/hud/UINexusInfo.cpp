/*
 * Shows the health of one side's nexus as a number and a gauge, and flashes the gauge when that
 * nexus is hit. Update polls the battle for the hit points, while the flash is driven by the
 * damaged event, subscribed from OnEnable until OnDisable. OnEnable has to pick the colours before
 * a flash runs, because OnDamaged brings the gauge back to the colour kept in _colorSet.
 */
#include "battle/presentation/hud/UINexusInfo.h"

#include <string>

#include "battle/presentation/ListenerGuard.h"
#include "battle/presentation/hud/HudWidgets.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/ECSExtensions.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "foundation/events/EventBus.h"
#include "foundation/utils/TweenUtils.h"
#include "platform/anim/Tweens.h"
#include "platform/ecs/World.h"
#include "platform/engine/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

eng::Color ToColor(const Rgba& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

void UINexusInfo::OnEnable() {
  _subscriptions.Clear();
  _subscriptions.Add(EventBus::Instance().damaged.Subscribe(
      [this](const DamagedEventData& data) { GuardListener("UINexusInfo.OnDamaged", [&] { OnDamaged(data); }); }));
  static const HpBarColorPalette kNoPalette;
  const HpBarColorPalette& palette = colorPalette ? *colorPalette : kNoPalette;
  _colorSet = side == SideType::Left ? palette.MyColor() : palette.OpponentColor();
  if (eng::Image* fill = gauge.Get()) fill->SetColor(ToColor(_colorSet.nexusHp));
  // Forgetting the shown value makes the next Update write the label even if the hit points have
  // not changed.
  _shownHp = -1;
}

void UINexusInfo::Update() {
  BattleContext* context = HudWidgets::Resolve(_context);
  if (context == nullptr) return;
  ecs::World& world = context->EntityWorld();
  const ecs::Entity nexus = ECSExtensions::FindNexus(world, context->GetBattle().GetTeam(side));
  if (!world.Exists(nexus) || !world.Has<ParameterComponent>(nexus)) return;
  const ParameterComponent parameter = world.Get<ParameterComponent>(nexus);
  if (eng::Text* text = hpText.Get(); text != nullptr && parameter.hp != _shownHp) {
    text->SetText(std::to_string(parameter.hp));
    _shownHp = parameter.hp;
  }
  if (eng::Image* fill = gauge.Get()) {
    // 150 of 600 hit points give 0.25; a maximum of 0 gives an empty gauge instead of a division
    // by zero.
    const float target = parameter.maxHp > 0 ? static_cast<float>(parameter.hp) / static_cast<float>(parameter.maxHp) : 0.0f;
    // _hpVel carries the smoothing speed from frame to frame, so it must outlive this call.
    fill->SetFillAmount(eng::Mathf::SmoothDamp(fill->FillAmount(), target, _hpVel, SmoothTime, eng::Time::DeltaTime()));
  }
}

void UINexusInfo::OnDamaged(const DamagedEventData& data) {
  if (data.amt == 0) return;
  BattleContext* context = HudWidgets::Resolve(_context);
  eng::Image* fill = gauge.Get();
  if (context == nullptr || fill == nullptr) return;
  const ecs::World& world = context->EntityWorld();
  if (!world.Exists(data.target) || !world.Has<ParameterComponent>(data.target)) return;
  const ParameterComponent target = world.Get<ParameterComponent>(data.target);
  // The event also reports hits on other units and on the other nexus; those are dropped here.
  if (target.unitType != UnitType::Nexus || target.side != side) return;

  const eng::Color hpColor = ToColor(_colorSet.nexusHp);
  fill->SetColor(hpColor);
  // A flash still running ends here, so the gauge never stays white.
  if (_tweenId != 0) eng::Tweens::Kill(_tweenId);
  auto sequence = TweenUtils::Sequence<eng::Tweens>();
  _tweenId = sequence.Id();
  const eng::Handle<UINexusInfo> self(*this);
  sequence.Append(eng::Tweens::ColorTo(*fill, eng::Color::white, FlashSeconds))
      .Append(eng::Tweens::ColorTo(*fill, hpColor, FlashSeconds))
      .AppendCallback([self, id = _tweenId] {
        // The id check keeps an older flash from clearing the id of a newer one.
        if (self && self->_tweenId == id) self->_tweenId = 0;
      })
      .SetTarget(*fill);
}
