/*
 * Shows one unit's health, shield, level and remaining lifetime in a bar that follows it.
 * Initialize binds the bar to an entity, DoUpdate redraws it through Invalidate, and bus events
 * recolour it, flash it on damage or give it back when the unit goes. An empty _target marks a
 * free bar, which the handlers and DoUpdate ignore.
 */
#include "battle/presentation/hpbars/HpBar.h"

#include <string>

#include "battle/presentation/ListenerGuard.h"
#include "battle/presentation/hpbars/HpBarCanvas.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "foundation/events/EventBus.h"
#include "foundation/utils/TweenUtils.h"
#include "platform/anim/Tweens.h"
#include "platform/ecs/World.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

eng::Color ToColor(const Rgba& c) { return {c.r, c.g, c.b, c.a}; }

void Paint(const eng::Handle<eng::Image>& image, const Rgba& color) {
  if (eng::Image* i = image.Get()) i->SetColor(ToColor(color));
}

}  // namespace

void HpBar::OnEnable() {
  EventBus& bus = EventBus::Instance();
  // Cleared first so that enabling twice does not leave each handler subscribed twice.
  _subscriptions.Clear();
  _subscriptions.Add(bus.controlPlayerChanged.Subscribe([this](int playerNo) {
    GuardListener("HpBar.OnControlPlayerChanged", [&] { OnControlPlayerChanged(playerNo); });
  }));
  _subscriptions.Add(bus.damaged.Subscribe([this](const DamagedEventData& data) {
    GuardListener("HpBar.OnDamaged", [&] { OnDamaged(data); });
  }));
  // A transformed unit is handled like a dead one: the bar of the old entity is given up.
  auto died = [this](const EntityEventData& data) { GuardListener("HpBar.OnUnitDied", [&] { OnUnitDied(data); }); };
  _subscriptions.Add(bus.unitDied.Subscribe(died));
  _subscriptions.Add(bus.unitTransformed.Subscribe(died));
  _subscriptions.Add(bus.unitTeamChanged.Subscribe([this](const EntityEventData& data) {
    GuardListener("HpBar.OnTeamChanged", [&] { OnTeamChanged(data); });
  }));
}

void HpBar::OnDisable() { _subscriptions.Clear(); }

// The canvas must have a battle, and the entity must exist with a ParameterComponent, as both are
// used here without a check. Colours are chosen before Invalidate, which paints from them.
void HpBar::Initialize(HpBarCanvas& canvas, ecs::Entity entity) {
  _canvas = &canvas;
  _target = entity;
  // Speed left over from the previous unit would otherwise push the new unit's gauge.
  _hpVel = 0.0f;
  BattleContext* context = canvas.Context();
  ecs::World& world = context->EntityWorld();
  const std::shared_ptr<CharacterRef> ref = world.FindManaged<CharacterRef>(entity);
  _targetCharacter = ref ? *ref : CharacterRef{};
  if (eng::Text* level = levelText.Get()) level->SetText(std::to_string(world.Get<ParameterComponent>(entity).level));
  // The gauge starts full, so a unit with fewer hit points is seen easing down to its value.
  if (eng::Image* fill = hpGaugeFg.Get()) fill->SetFillAmount(1.0f);
  RefreshColorSet();
  Invalidate();
  KillTween();
}

void HpBar::Release() {
  _targetCharacter = {};
  _target = ecs::Entity{};
}

// A set target is not enough: the entity can leave the world before its event reaches the bar, and
// reading its component would then fail.
bool HpBar::HasLiveTarget() const {
  if (_target == ecs::Entity{} || _canvas == nullptr) return false;
  BattleContext* context = _canvas->Context();
  return context != nullptr && context->EntityWorld().Exists(_target) &&
         context->EntityWorld().Has<ParameterComponent>(_target);
}

void HpBar::RefreshColorSet() {
  if (!HasLiveTarget()) return;
  BattleContext& context = *_canvas->Context();
  const Battle& battle = context.GetBattle();
  const ParameterComponent unit = context.EntityWorld().Get<ParameterComponent>(_target);
  static const HpBarColorPalette kNoPalette;
  const HpBarColorPalette& palette = colorPalette ? *colorPalette : kNoPalette;
  const TeamType myTeam = battle.MyTeam();
  // Own colour needs both the team and the controlled player to match; a teammate's unit gets the
  // friend colour, and everything else the opponent's.
  if (unit.team == myTeam && unit.playerNo == battle.ControlPlayerNo()) {
    _colorSet = palette.MyColor();
  } else if (unit.team == myTeam) {
    _colorSet = palette.FriendColor();
  } else {
    _colorSet = palette.OpponentColor();
  }
  Paint(hpGaugeFg, _colorSet.hpFg);
  Paint(hpGaugeBg, _colorSet.hpBg);
  Paint(levelFg, _colorSet.levelFg);
  Paint(levelBg, _colorSet.levelBg);
}

void HpBar::Invalidate() {
  if (!HasLiveTarget()) return;
  BattleContext& context = *_canvas->Context();
  const ParameterComponent unit = context.EntityWorld().Get<ParameterComponent>(_target);

  // The gauge's own colour is not repainted here, as that would overwrite a damage flash in
  // progress.
  Paint(levelFg, _colorSet.levelFg);
  Paint(levelBg, _colorSet.levelBg);
  if (eng::Text* text = hpText.Get()) text->SetColor(ToColor(_colorSet.hpText));
  if (eng::GameObject* level = levelRoot.Get()) level->GetTransform().SetLocalPosition(LevelPosition);
  if (eng::GameObject* hp = hpRoot.Get()) hp->SetActive(true);

  // A maximum of 0 would divide by zero, so the gauge then keeps its fill. With 300 of 400 hit
  // points and a shield of 100 the target is 0.25; once the shield is gone it is 0.75.
  if (eng::Image* fill = hpGaugeFg.Get(); fill != nullptr && unit.maxHp > 0) {
    // A shield covers the bar while it lasts; the text keeps showing the hit points.
    const int shown = unit.shield > 0 ? unit.shield : unit.hp;
    const float target = static_cast<float>(shown) / static_cast<float>(unit.maxHp);
    // Each call covers only part of the way, so the gauge reaches its target through repeated
    // updates.
    fill->SetFillAmount(eng::Mathf::SmoothDamp(fill->FillAmount(), target, _hpVel, SmoothTime, eng::Time::DeltaTime()));
  }

  if (Character* character = _targetCharacter.Get()) {
    const eng::Vector3 lift{0.0f, character->FlyingHeight() + character->Height(), 0.0f};
    GetTransform().SetPosition(character->GetTransform().Position() + lift + offset);
  }

  if (eng::Text* text = hpText.Get()) {
    // The remaining time is added only for a unit with a set end that still lies ahead: end tick
    // 1000 at tick 940 leaves 60 ticks, converted to time for the label.
    const int ticksLeft = unit.selfDestroyTick - context.GetBattle().Tick();
    std::string label = std::to_string(unit.hp);
    if (unit.selfDestroyTick > 0 && ticksLeft > 0) label += " (" + std::to_string(context.TickToTime(ticksLeft)) + ")";
    text->SetText(std::move(label));
  }
}

void HpBar::KillTween() {
  if (_tweenId > 0) {
    eng::Tweens::Kill(_tweenId);
    _tweenId = 0;
  }
}

void HpBar::DoUpdate() {
  if (_target == ecs::Entity{}) return;
  Invalidate();
}

void HpBar::OnControlPlayerChanged(int /*playerNo*/) {
  if (_target == ecs::Entity{}) return;
  // A running flash ends in the colour it was started with, so it has to stop before the new
  // colours are painted.
  KillTween();
  RefreshColorSet();
}

// Flashes the gauge to white and back. Hits on other units and hits without damage are ignored.
void HpBar::OnDamaged(const DamagedEventData& data) {
  if (_target == ecs::Entity{} || data.target != _target || data.amt == 0) return;
  eng::Image* fill = hpGaugeFg.Get();
  KillTween();
  if (fill == nullptr) return;
  const eng::Color color = ToColor(_colorSet.hpFg);
  // A flash cut short leaves a mixed colour, so the new one starts from the proper one.
  fill->SetColor(color);
  auto sequence = TweenUtils::Sequence<eng::Tweens>();
  _tweenId = sequence.Id();
  sequence.Append(eng::Tweens::ColorTo(*fill, eng::Color::white, FlashStepTime))
      .Append(eng::Tweens::ColorTo(*fill, color, FlashStepTime))
      .AppendCallback([this] { _tweenId = 0; })
      .SetTarget(*this);
}

void HpBar::OnUnitDied(const EntityEventData& data) {
  if (_target == ecs::Entity{} || data.entity != _target) return;
  // With a canvas the bar goes back through it; without one it only lets go of its unit.
  if (_canvas != nullptr) {
    _canvas->Return(*this);
  } else {
    Release();
  }
}

void HpBar::OnTeamChanged(const EntityEventData& data) {
  if (_target == ecs::Entity{} || data.entity != _target) return;
  KillTween();
  RefreshColorSet();
  Invalidate();
}
