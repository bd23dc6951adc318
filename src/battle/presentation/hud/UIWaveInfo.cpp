/*
 * Writes the wave counter when the component is enabled and again on each wave start. The event is
 * only a trigger: Invalidate reads the current wave from the battle itself.
 */
#include "battle/presentation/hud/UIWaveInfo.h"

#include <string>

#include "app/ui/UIPopupLook.h"
#include "battle/presentation/ListenerGuard.h"
#include "battle/presentation/hud/HudWidgets.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "foundation/balance/BalanceData.h"
#include "foundation/events/EventBus.h"
#include "platform/ui/Text.h"

void UIWaveInfo::OnEnable() {
  Invalidate();
  _subscriptions.Clear();
  _subscriptions.Add(EventBus::Instance().waveStarted.Subscribe([this](const WaveStartEventData& data) {
    GuardListener("UIWaveInfo.OnWaveStarted", [&] { OnWaveStarted(data); });
  }));
}

void UIWaveInfo::OnWaveStarted(const WaveStartEventData& /*data*/) { Invalidate(); }

void UIWaveInfo::Invalidate() {
  eng::Text* text = waveText.Get();
  const BattleContext* context = HudWidgets::Resolve(_context);
  if (text == nullptr || context == nullptr) return;
  const std::size_t waves = context->Balance().Data().coop.waves.size();
  // Wave 3 with 20 waves in the balance data reads "3/20 Wave".
  text->SetText(std::to_string(context->GetBattle().Wave()) + "/" + std::to_string(waves) + " Wave");
  // Fitted after the text is set, because the width depends on the new string.
  UIPopupLook::FitWidth(*text, Font, SmallestFont);
}
