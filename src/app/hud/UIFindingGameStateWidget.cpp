/*
 * Runs the waiting indicator from the event bus. A start event goes through ShowAs, which records
 * what is being waited for and shows the widget; Update then counts the seconds from the time
 * OnShow noted. Stop, success, cancel and disconnect events hide it. A cancel by the player or a
 * rejected invitation goes through Withdraw, which sends the matching request and hides the widget
 * only once that succeeds.
 */
#include "app/hud/UIFindingGameStateWidget.h"

#include "app/ui/Palette.h"
#include "app/ui/UIPopupLook.h"

#include <cmath>

#include "app/ui/UIAlerter.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "net/GameClient.h"
#include "platform/core/NetFormat.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Time.h"

void UIFindingGameStateWidget::OnInitialize() {
  EventBus& bus = EventBus::Instance();
  _listeners.Clear();
  _listeners.Add(bus.matchmakingStarted.Subscribe([this] { ShowAs(Type::Matchmaking); }));
  _listeners.Add(bus.customBattleCreated.Subscribe([this] { ShowAs(Type::Custom); }));
  for (PlainEvent* over : {&bus.disconnected, &bus.matchmakingStopped, &bus.customBattleDestroyed}) {
    _listeners.Add(over->Subscribe([this] { Hide(); }));
  }
  _listeners.Add(bus.matchmakingSucceed.Subscribe([this] { Hide(); }));
  _listeners.Add(bus.matchmakingCanceled.Subscribe([this] { Hide(); }));
  _listeners.Add(bus.customBattleInviteRejected.Subscribe([this] { OnInviteRejected(); }));
}

void UIFindingGameStateWidget::ShowAs(Type type) {
  // Set before Show, because OnShow picks its text by the type. OnHide resets it to None, so it
  // has to be set anew for each showing.
  _type = type;
  Show();
}

void UIFindingGameStateWidget::OnShow() {
  // Both the seconds shown and the minimum wait in Cancel are measured from here.
  _startTime = static_cast<float>(eng::Time::GameTime());
  if (eng::Text* desc = descText.Get()) {
    desc->SetText(Localization::Current().Get(_type == Type::Matchmaking ? "CONTEXT_FINDING_OPPONENT"
                                                                         : "CONTEXT_WAITING_OPPONENT"));
    // Fitted after the text is set, since the two descriptions differ in length and change with
    // the language.
    UIPopupLook::FitWidth(*desc, Palette::CaptionFont, Palette::SmallFont - 4.0f);
  }
}

void UIFindingGameStateWidget::Update() {
  eng::Text* elapsed = elapsedTimeText.Get();
  if (!elapsed) return;
  const double seconds = eng::Time::GameTime() - _startTime;
  // N0 gives whole seconds, rounded: 12.6 is shown as 13.
  elapsed->SetText(eng::NetFormat::Format("{0:N0}", seconds));
}

void UIFindingGameStateWidget::OnInviteRejected() {
  // A rejection that comes during matchmaking, or after the widget was hidden and its type reset,
  // has no waiting battle to withdraw.
  if (_type != Type::Custom) return;
  UIAlerter::Show("ALERTER_CUSTOM_BATTLE_INVITE_REJECTED");
  // No opponent will come, however soon the answer was: the waiting battle goes with its widget.
  Withdraw();
}

void UIFindingGameStateWidget::Cancel() {
  // Shown at 100.0 on the game clock, a cancel at 101.5 is refused with an alert and one at 102.0
  // goes through.
  if (eng::Time::GameTime() - _startTime < MinCancelSeconds) {
    UIAlerter::Show("ALERTER_NOT_ALLOWED_TOO_FAST_CANCEL");
    return;
  }
  Withdraw();
}

void UIFindingGameStateWidget::Withdraw() {
  // The answer can come after the widget is gone, so the callback holds a handle and tests it
  // instead of capturing this.
  const eng::Handle<UIFindingGameStateWidget> self(*this);
  // Takes its argument as const auto& so that one callback serves both requests, whatever type
  // each answers with.
  const auto hide = [self](const auto&) {
    if (self) self->Hide();
    return true;
  };
  if (_type == Type::Matchmaking) {
    auto request = GameClient::Instance().StopMatchmaking();
    // With no request there is no answer to hide the widget; it then stays until one of the events
    // from OnInitialize hides it.
    if (request) request->OnSuccess(Lifetime(), hide);
    _cancelRequest = request;
  } else {
    auto request = GameClient::Instance().DestroyCustomBattle();
    if (request) request->OnSuccess(Lifetime(), hide);
    _cancelRequest = request;
  }
}
