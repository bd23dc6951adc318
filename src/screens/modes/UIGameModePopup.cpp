/*
 * Offers the battle modes and keeps the coin and cooperative-play counters beside them current.
 * Show creates the popup, and Initialize subscribes it to the two charge events, draws the
 * counters and asks the server for the charge; the answer and later events draw them again through
 * Refresh. Ranked, cooperative and practice battles share StartMatchmaking, while the custom
 * battle opens the invitation popup instead. The two ad buttons share ShowChargeAd, each with its
 * own view count, ad unit and reward request.
 */
#include "screens/modes/UIGameModePopup.h"

#include <algorithm>
#include <utility>

#include "app/hud/UITutorialGuide.h"
#include "app/ui/Palette.h"
#include "app/ui/UIAlerter.h"
#include "app/ui/UIErrorMessagePopup.h"
#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "foundation/utils/Tutorial.h"
#include "net/GameClient.h"
#include "net/Session.h"
#include "net/sdk/GoogleAdMob.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Log.h"
#include "platform/core/NetFormat.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/ui/UIBuilder.h"
#include "screens/modes/ModePopupFrame.h"
#include "screens/modes/ModeRequests.h"
#include "screens/modes/UICustomBattleInvitePopup.h"

UIGameModePopup& UIGameModePopup::Show() {
  UIGameModePopup& popup = UIPopupManager::Require().Create<UIGameModePopup>();
  popup.Initialize();
  return popup;
}

void UIGameModePopup::Initialize() {
  EventBus& bus = EventBus::Instance();
  // Shown again while open: one listener each, not two.
  _listeners.Clear();
  _listeners.Add(bus.coinCharged.Subscribe([this](int amount) { OnCoinCharged(amount); }));
  _listeners.Add(bus.coopPlayCountChanged.Subscribe([this](int playCount) { OnCoopPlayCountChanged(playCount); }));
  // Drawn at once from what the session already holds, so the counters are filled before the
  // server answers.
  Refresh();
  // Hides the objects without looking at the kind of build, so each Show leaves them switched off.
  for (const auto& object : hideObjectsInProduction) {
    if (eng::GameObject* hidden = object.Get()) hidden->SetActive(false);
  }
  auto request = GameClient::Instance().ChargeCoin();
  request->OnSuccess(Lifetime(), [this](const Protocol::ChargeCoinRes&) {
    Refresh();
    return true;
  });
  ModeRequests::Sent(std::move(request));
}

// The listeners capture this, so they have to go when the popup does.
void UIGameModePopup::OnDestroy() { _listeners.Clear(); }

// Keeps no counts of its own: each call reads Session and the balance data anew and writes to the
// widgets that exist. If either source is missing, the widgets stay as they were.
void UIGameModePopup::Refresh() {
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  const Session* session = Session::Instance();
  if (!balance || !session) return;
  const auto ad = balance->Ad();

  const int dailyCoopPlays = balance->DailyCoopPlayCount();
  // The session counts plays made, the label shows rewarded plays left. With 3 a day, 1 play
  // leaves 2, and 5 plays leave 0 rather than -2.
  const int rewardedLeft = std::max(0, dailyCoopPlays - session->CoopPlayCount());
  if (eng::Text* label = coopPlayCount.Get()) {
    label->SetText(Localization::Current().GetFormat(CoopPlayCountKey, rewardedLeft, dailyCoopPlays));
  }
  const int charged = session->ChargedCoin();
  const int maxCharge = balance->MaxCoinCharge();
  if (eng::Text* label = coinText.Get()) label->SetText(eng::NetFormat::Format("{0}/{1}", charged, maxCharge));
  if (eng::Image* gauge = coinGauge.Get()) {
    // The casts keep the fraction: 30 of 120 fills a quarter of the gauge, where integer division
    // would give 0 for any charge below the maximum.
    gauge->SetFillAmount(static_cast<float>(charged) / static_cast<float>(maxCharge));
  }
  if (eng::Text* label = coinChargeAdViewCountText.Get()) {
    // The first number is the views left, not the views used, so it falls as ads are watched.
    label->SetText(
        eng::NetFormat::Format("({0}/{1})", session->RemainedCoinChargeAdViewCount(), ad->dailyCoinChargeViewCount));
  }
  if (eng::Text* label = coopPlayAdViewCountText.Get()) {
    label->SetText(
        eng::NetFormat::Format("({0}/{1})", session->RemainedCoopPlayAdViewCount(), ad->dailyCoopPlayChargeViewCount));
  }
}

// The popup closes only once the server has accepted. No error callback is chained, so nothing
// here closes it on a refusal and the player can choose again.
void UIGameModePopup::StartMatchmaking(BattleType type) {
  auto request = GameClient::Instance().StartMatchmaking(type);
  request->OnSuccess(Lifetime(), [this](const Protocol::StartMatchmakingRes&) {
    Close();
    return true;
  });
  ModeRequests::Sent(std::move(request));
}

void UIGameModePopup::OnClickPvp() {
  StartMatchmaking(BattleType::Dual);
  // Pressing the button is what the tutorial asks for, whatever the server answers.
  EventBus::Instance().tutorialCompleted.Raise(static_cast<int>(TutorialType::Dual));
}

void UIGameModePopup::OnClickCoop() { StartMatchmaking(BattleType::Coop); }

void UIGameModePopup::OnClickPractice() { StartMatchmaking(BattleType::Practice); }

void UIGameModePopup::OnClickCreateCustom() {
  // The invitation takes this popup's place instead of lying on top of it. Nothing after Close()
  // touches a member.
  Close();
  UICustomBattleInvitePopup::Show();
}

void UIGameModePopup::OnClickChargeCoin() {
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  const Session* session = Session::Instance();
  if (!balance || !session) return;
  // The reward callback captures nothing, so it can run after the popup is gone. No callback is
  // chained to its request either: an open popup redraws when coinCharged is raised.
  ShowChargeAd(session->RemainedCoinChargeAdViewCount(), balance->Ad()->GetCoinChargeUnitId(),
               [] { ModeRequests::Sent(GameClient::Instance().WatchCoinChargeAd()); });
}

void UIGameModePopup::OnClickChargeCoopPlayCount() {
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  const Session* session = Session::Instance();
  if (!balance || !session) return;
  // Works like the coin charge, with the redraw coming from coopPlayCountChanged.
  ShowChargeAd(session->RemainedCoopPlayAdViewCount(), balance->Ad()->GetCoopPlayChargeUnitId(),
               [] { ModeRequests::Sent(GameClient::Instance().ChangeCoopPlayCountWithAd()); });
}

// Static because the ad can end after the popup is gone, so it works from its arguments alone. The
// remaining views are checked before the ad service is looked up: a player with none left gets
// that alert even where no service exists.
void UIGameModePopup::ShowChargeAd(int remained, const std::optional<std::string>& unitId,
                                   std::function<void()> reward) {
  if (remained <= 0) {
    UIAlerter::Show("ALERTER_NOT_ENOUGH_AD_VIEW_COUNT");
    return;
  }
  SDK::GoogleAdMob* admob = SDK::GoogleAdMob::Instance();
  if (!admob) {
    eng::Log::Platform(eng::LogLevel::Warning, "no GoogleAdMob in the scene: the charge advertisement cannot be shown");
    // The log line does not reach the player, so the popup is what keeps the press from ending in
    // silence.
    UIErrorMessagePopup::Show(
        Localization::Current().GetFormat(SDK::GoogleAdMob::FailedToLoadKey, "no advertisement service"));
    return;
  }
  // The reward is the player's once the ad was watched, so it is claimed even if the popup is gone.
  admob->ShowRewardedAd(unitId.value_or(""))
      ->OnSuccess(std::move(reward))
      .OnFail([](const std::string& reason) { UIErrorMessagePopup::Show(reason); });
}

// Runs for each coinCharged event while the popup listens, whatever caused the charge. The amount
// is ignored because Refresh reads the total from Session, so Session must hold the new total
// before the event is raised.
void UIGameModePopup::OnCoinCharged(int /*amount*/) {
  UIAlerter::Show("ALERTER_COIN_CHARGED");
  Refresh();
}

void UIGameModePopup::OnCoopPlayCountChanged(int /*playCount*/) { Refresh(); }

namespace {

}  // namespace

void UIGameModePopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    auto [popup, body] = ModePopupFrame<UIGameModePopup>::Build(root, {1400.0f, 820.0f}, "CONTEXT_GAME_MODE_TITLE");
    const eng::Handle<UIGameModePopup> self(popup);
    // Turns a click method into a button callback. The handle is copied into the callback and
    // resolved on every press, so a press after the popup is gone does nothing, where a captured
    // reference would dangle.
    const auto on = [self](void (UIGameModePopup::*click)()) {
      return [self, click] {
        if (UIGameModePopup* target = self.Get()) (target->*click)();
      };
    };
    const Localization& texts = Localization::Current();


    // Ranked battles, with the coin charge they spend.
    constexpr float left = -340.0f;
    eng::Button& pvp = UIPopupLook::TextButton(body, "Pvp", {left, 190.0f}, {600.0f, 170.0f},
                                               texts.Get("CONTEXT_GAME_MODE_PVP"), Palette::PvpMode, on(&UIGameModePopup::OnClickPvp));
    // The guide carries the same tutorial type that OnClickPvp reports as completed; change one
    // and the other has to follow.
    UITutorialGuide::Place(pvp.GetTransform(), TutorialType::Dual, {620.0f, 190.0f});
    UIPopupLook::Label(body, "CoinCaption", {left, 70.0f}, {600.0f, 50.0f}, 32.0f, Palette::Caption)
        .SetText(texts.Get("CONTEXT_GAME_MODE_COIN_CHARGE"));
    // Has the same position and size as the fill created next, so this back shows where the fill
    // ends.
    eng::UIBuilder::CreateImage("CoinGaugeBack", body, {left, 15.0f}, {520.0f, 50.0f}, Palette::Gauge)
        .SetRaycastTarget(false);
    eng::Image& gauge = eng::UIBuilder::CreateImage("CoinGauge", body, {left, 15.0f}, {520.0f, 50.0f}, Palette::GaugeFill);
    // Refresh sets nothing but the fill amount, so the type and the direction it depends on are
    // fixed here.
    gauge.SetType(eng::Image::Type::Filled);
    gauge.SetFillMethod(eng::Image::FillMethod::Horizontal);
    gauge.SetRaycastTarget(false);
    // Refresh finds its widgets only through the handles stored here and skips an unset one
    // silently, so a forgotten assignment shows up as a counter that never changes.
    popup.coinGauge = gauge;
    eng::Text& coin = UIPopupLook::Label(body, "CoinText", {left, 15.0f}, {520.0f, 50.0f}, 34.0f);
    coin.SetOutlineWidth(2.0f);
    popup.coinText = coin;
    UIPopupLook::TextButton(body, "ChargeCoin", {left, -95.0f}, {440.0f, 100.0f},
                            texts.Get("CONTEXT_GAME_MODE_CHARGE_COIN"), Palette::WatchAd, on(&UIGameModePopup::OnClickChargeCoin));
    popup.coinChargeAdViewCountText =
        UIPopupLook::Label(body, "CoinChargeAdViewCount", {left, -175.0f}, {440.0f, 50.0f}, 30.0f, Palette::Caption);

    // Cooperative battles, with the plays that still give rewards today.
    constexpr float right = 340.0f;
    // The columns are centred at -340 and 340. A button 600 wide therefore reaches 640 from the
    // middle, within the 700 that half the panel's width of 1400 allows.
    UIPopupLook::TextButton(body, "Coop", {right, 190.0f}, {600.0f, 170.0f}, texts.Get("CONTEXT_GAME_MODE_COOP"),
                            Palette::CoopMode, on(&UIGameModePopup::OnClickCoop));
    popup.coopPlayCount = UIPopupLook::Label(body, "CoopPlayCount", {right, 40.0f}, {600.0f, 60.0f}, 34.0f);
    UIPopupLook::TextButton(body, "ChargeCoopPlayCount", {right, -95.0f}, {440.0f, 100.0f},
                            texts.Get("CONTEXT_GAME_MODE_CHARGE_COOP"), Palette::WatchAd,
                            on(&UIGameModePopup::OnClickChargeCoopPlayCount));
    popup.coopPlayAdViewCountText =
        UIPopupLook::Label(body, "CoopPlayAdViewCount", {right, -175.0f}, {440.0f, 50.0f}, 30.0f, Palette::Caption);

    // Battles that move no league points: against a friend, or a practice against the bot.
    UIPopupLook::TextButton(body, "CreateCustom", {left, -310.0f}, {600.0f, 110.0f},
                            texts.Get("CONTEXT_GAME_MODE_CUSTOM"), Palette::CustomMode, on(&UIGameModePopup::OnClickCreateCustom));
    UIPopupLook::TextButton(body, "Practice", {right, -310.0f}, {600.0f, 110.0f},
                            texts.Get("CONTEXT_GAME_MODE_PRACTICE"), Palette::PracticeMode, on(&UIGameModePopup::OnClickPractice));

    eng::Text& devTag = UIPopupLook::Label(body, "DevBuildTag", {560.0f, 370.0f}, {240.0f, 40.0f}, 24.0f, Palette::Caption);
    devTag.SetText(std::string("dev ") + eng::AppVersion);
    // Entering the tag in this list is what makes Initialize switch it off; another development
    // aid needs the same line.
    popup.hideObjectsInProduction.push_back(devTag.GetGameObject());
  });
}
