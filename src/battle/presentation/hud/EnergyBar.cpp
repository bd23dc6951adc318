/*
 * Builds the energy gauge's template and keeps an instance in step with one observable energy
 * value. Refresh picks the value of the controlled player and subscribes to it. Update then polls
 * that value for the fill and the label, while the subscription serves only to punch the label.
 * Entering the battle view shows the bar and so binds it, leaving hides and unbinds it, and a
 * change of controlled player binds it anew. The followed value belongs to the battle, so the bar
 * must be unbound before that battle goes.
 */
#include "battle/presentation/hud/EnergyBar.h"

#include <stdexcept>
#include <string>

#include "app/ui/Palette.h"
#include "app/ui/ScreenZones.h"
#include "battle/presentation/BattleZones.h"
#include "battle/presentation/ListenerGuard.h"
#include "battle/presentation/hand/HandLook.h"
#include "battle/presentation/hand/HandRowScale.h"
#include "battle/presentation/hud/HudWidgets.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/events/EventBus.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"

namespace {

// The hand's current slots, which the bar spans.
int HandSlots() {
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  return HandLook::CurrentSlots(balance != nullptr ? balance->MaxCard() : 0);
}

// A maximum of 0 stands for missing balance data, and Update checks for it before dividing.
int MaxEnergy() {
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  return balance != nullptr ? balance->MaxEnergy() : 0;
}

}  // namespace

EnergyBar& EnergyBar::Create(eng::Transform& parent, BattleContext* context) {
  // The context is set once the instance exists, so code running during instantiation still
  // resolves the app's current context.
  return HudWidgets::Create<EnergyBar>(TemplateName, &RegisterTemplate, parent, context);
}

void EnergyBar::RegisterTemplate() {
  eng::Template::Register(std::string(TemplateName), [](eng::GameObject& root) {
    // Along the bottom edge under the hand's current cards, as wide as they are together; the
    // amount stands left of it, under the next card.
    const int slots = HandSlots();
    auto& rect = root.AddComponent<eng::RectTransform>();
    ScreenZones::Pin(rect, ScreenZones::Bottom, {0.0f, BattleZones::Gap}, {BattleZones::SlotsWidth(slots), BattleZones::EnergyHeight});
    // Takes the same slot count as the width above, so both rest on one reading.
    root.AddComponent<HandRowScale>().slots = slots;
    EnergyBar& bar = root.AddComponent<EnergyBar>();
    eng::Transform& t = root.GetTransform();
    eng::Image& back = eng::UIBuilder::CreateImage("Back", t, {}, {}, Palette::Gauge);
    ScreenZones::Inset(back.Rect(), 0.0f, 0.0f, 4.0f, 4.0f);
    back.SetRaycastTarget(false);
    eng::Image& fill = eng::UIBuilder::CreateImage("Gauge", t, {}, {}, Palette::Energy);
    // Inset further than the back on all sides, by 5 on one axis and 4 on the other, which leaves
    // a rim of the back around the gauge.
    ScreenZones::Inset(fill.Rect(), 5.0f, 5.0f, 8.0f, 8.0f);
    fill.SetType(eng::Image::Type::Filled);
    fill.SetFillMethod(eng::Image::FillMethod::Horizontal);
    fill.SetFillAmount(0.0f);
    fill.SetRaycastTarget(false);
    bar.energyGauge = &fill;
    eng::Text& amount = eng::UIBuilder::CreateText("Amount", t, {}, {}, "0", 48.0f);
    // Anchored to the middle of the bar's left edge with the pivot on the label's own right side,
    // so it ends half a gap outside the bar whatever the bar's width.
    amount.Rect().Set({0.0f, 0.5f}, {0.0f, 0.5f}, {1.0f, 0.5f}, {-BattleZones::Gap * 0.5f, 0.0f},
                      {BattleZones::EnergyAmountWidth, 60.0f});
    amount.SetAlignment(eng::TextAnchor::MiddleCenter);
    amount.SetOutlineWidth(2.0f);
    amount.SetRaycastTarget(false);
    bar.amountText = &amount;
    // Inside the bar's right end, over the gauge, so the row needs no room beside the corner's buttons.
    eng::Text& max = eng::UIBuilder::CreateText("MaxCost", t, {}, {}, "", Palette::SmallFont);
    ScreenZones::Pin(max.Rect(), ScreenZones::Right, {-Palette::Padding, 0.0f}, {160.0f, BattleZones::EnergyHeight});
    max.SetAlignment(eng::TextAnchor::MiddleRight);
    max.SetOutlineWidth(2.0f);
    max.SetRaycastTarget(false);
    bar.maxCostText = &max;
  });
}

BattleContext* EnergyBar::Context() const { return HudWidgets::Resolve(_context); }

void EnergyBar::OnInitialize() {
  EventBus& bus = EventBus::Instance();
  // Clearing first keeps a repeated initialization from subscribing twice. These subscriptions
  // last until cleanup rather than until hiding, because the view change that shows the bar
  // arrives while it is hidden.
  _subscriptions.Clear();
  _subscriptions.Add(bus.viewChanged.Subscribe([this](const ViewChangeEventData& change) {
    GuardListener("EnergyBar.OnViewChanged", [&] { OnViewChanged(change); });
  }));
  _subscriptions.Add(bus.controlPlayerChanged.Subscribe([this](int playerNo) {
    GuardListener("EnergyBar.OnControlPlayerChanged", [&] { OnControlPlayerChanged(playerNo); });
  }));
}

void EnergyBar::OnCleanup() {
  _subscriptions.Clear();
  Unbind();
}

void EnergyBar::OnShow() {
  if (eng::Text* max = maxCostText.Get()) max->SetText("MAX: " + std::to_string(MaxEnergy()));
  Refresh();
}

void EnergyBar::Refresh() {
  // Unbinding comes first, so that both early returns below leave the bar following nothing
  // instead of the previous player.
  Unbind();
  BattleContext* context = Context();
  if (context == nullptr) return;
  Battle& battle = context->GetBattle();
  try {
    _energy = &battle.Energy(battle.ControlPlayerNo());
  } catch (const std::out_of_range&) {
    return;  // no such player: nothing to follow
  }
  // The value as it stands is no change: only what follows punches the amount.
  _binding = true;
  // The flag is up only while Subscribe runs, so a call made from within it for the present value
  // is ignored.
  _energyListener = _energy->Subscribe([this](int energy) {
    if (!_binding) OnEnergyChanged(energy);
  });
  _binding = false;
}

void EnergyBar::Unbind() {
  _energyListener.Reset();
  _energy = nullptr;
  // No shown amount matches -1 in ordinary play, so the next bound Update writes the label even if
  // the new player's energy equals the old one's.
  _shownAmount = -1;
}

void EnergyBar::OnViewChanged(const ViewChangeEventData& change) {
  if (change.next == ViewType::Battle) {
    Show();
  } else {
    Hide();
  }
}

void EnergyBar::OnControlPlayerChanged(int /*playerNo*/) { Refresh(); }

void EnergyBar::OnEnergyChanged(int /*energy*/) {
  eng::Text* amount = amountText.Get();
  // A running punch is left to finish, since a second one would start from a displaced scale. Two
  // changes within 0.2 seconds therefore give one punch, though Update still writes the new
  // amount.
  if (amount == nullptr || _punch.IsActive()) return;
  _punch = eng::Tweens::PunchScale(amount->GetTransform(), {1.0f, 1.0f, 1.0f}, 0.2f, 10, 1.0f);
}

void EnergyBar::Update() {
  if (_energy == nullptr) return;
  const int energy = _energy->Value();
  const int max = MaxEnergy();
  // The casts keep the fraction: 4 of 10 gives 0.4, where integer division would give 0.
  const float target = max > 0 ? static_cast<float>(energy) / static_cast<float>(max) : 0.0f;
  if (eng::Image* gauge = energyGauge.Get()) {
    // Eases from the fill the image has now; the speed must persist between frames, hence the
    // member.
    gauge->SetFillAmount(eng::Mathf::SmoothDamp(gauge->FillAmount(), target, _gaugeVel, SmoothTime, eng::Time::DeltaTime()));
  }
  eng::Text* amount = amountText.Get();
  if (amount != nullptr && energy != _shownAmount) {
    amount->SetText(std::to_string(energy));
    _shownAmount = energy;
  }
}
