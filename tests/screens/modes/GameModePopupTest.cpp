/*
 * Tests the game mode popup: the counts it shows, the start of matchmaking, and the two
 * advertisements that charge coins and coop plays. The labels combine session counters with
 * balance limits, and a server answer updates the session and then the popup. Opening the popup
 * already sends a charge request, so tests that look at later requests clear `sent` after Show. An
 * ad runs over several frames, so the ad tests step the harness between the click and the check
 * for its claim.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "screens/modes/ModesWorld.h"
#include "screens/modes/UICustomBattleInvitePopup.h"
#include "screens/modes/UIGameModePopup.h"

namespace {

std::string CoopPlays(int left, int daily) {
  return Localization::Current().GetFormat(UIGameModePopup::CoopPlayCountKey, left, daily);
}

using Strings = std::vector<std::string>;
using TextQueue = std::deque<std::string>;

class GameModePopupTest : public ModesWorld {
 protected:
  struct Labels {
    std::string coopPlays, coin, coinAds, coopAds;
    float gauge = 0.0f;
  };
  static Labels Shown(const UIGameModePopup& popup) {
    return {popup.coopPlayCount->GetText(), popup.coinText->GetText(), popup.coinChargeAdViewCountText->GetText(),
            popup.coopPlayAdViewCountText->GetText(), popup.coinGauge->FillAmount()};
  }
  Strings SentNames() const {
    Strings names;
    for (const auto& request : sent) names.push_back(NameOf(*request));
    return names;
  }
};

// The fixture's numbers give the labels: 3 daily coop plays less 2 used leave 1, 4 of 10 coins
// fill 0.4 of the gauge, 3 coin ads less 1 watched leave 2, and 2 coop ads less 2 watched leave 0.
TEST_F(GameModePopupTest, OpeningShowsTheCountsHidesTheDevelopmentAidsAndAsksForTheCharge) {
  UIGameModePopup& popup = UIGameModePopup::Show();
  const Labels labels = Shown(popup);
  EXPECT_EQ(labels.coopPlays, CoopPlays(1, 3));
  EXPECT_EQ(labels.coin, "4/10");
  EXPECT_FLOAT_EQ(labels.gauge, 0.4f);
  EXPECT_EQ(labels.coinAds, "(2/3)");
  EXPECT_EQ(labels.coopAds, "(0/2)");
  ASSERT_FALSE(popup.hideObjectsInProduction.empty());
  for (const auto& hidden : popup.hideObjectsInProduction) EXPECT_FALSE(hidden->ActiveSelf());
  EXPECT_EQ(SentNames(), Strings{"ChargeCoin"});

  Protocol::ChargeCoinRes charge;
  // The answer carries totals, not additions: 7 replaces the 4, and 3 watched ads leave 0 of 3.
  charge.set_chargedcoin(7);
  charge.set_coinchargeadviewcount(3);
  Answer(*sent[0], charge);
  EXPECT_EQ(Shown(popup).coin, "7/10");
  EXPECT_EQ(Shown(popup).coinAds, "(0/3)");
  EXPECT_TRUE(Toasts().empty()) << "the coin-charged toast is for the advertisement's charge only";
}

// Coop plays stop at 0 when more are used than give rewards, so 3 - 5 shows as 0. The ad counts
// have no such floor: 3 - 4 and 2 - 3 both show as -1.
TEST_F(GameModePopupTest, CountsAreShownAsTheSessionHasThem) {
  struct Case {
    const char* name;
    int coopPlays, charged, coinAdsWatched, coopAdsWatched;
    Labels expected;
  };
  const Case cases[] = {
      {"more coop plays than give rewards", 5, 0, 0, 0, {CoopPlays(0, 3), "0/10", "(3/3)", "(2/2)", 0.0f}},
      {"more ads watched than allowed", 0, 10, 4, 3, {CoopPlays(3, 3), "10/10", "(-1/3)", "(-1/2)", 1.0f}},
  };
  UIGameModePopup& popup = UIGameModePopup::Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The session keeps its values from case to case, so a case sets all four counters before the
    // refresh.
    session().SetCoopPlayCount(c.coopPlays);
    session().SetChargedCoin(c.charged);
    session().SetCoinChargeAdViewCount(c.coinAdsWatched);
    session().SetCoopPlayAdViewCount(c.coopAdsWatched);
    popup.Refresh();
    const Labels labels = Shown(popup);
    EXPECT_EQ(labels.coopPlays, c.expected.coopPlays);
    EXPECT_EQ(labels.coin, c.expected.coin);
    EXPECT_EQ(labels.coinAds, c.expected.coinAds);
    EXPECT_EQ(labels.coopAds, c.expected.coopAds);
    EXPECT_FLOAT_EQ(labels.gauge, c.expected.gauge);
  }
}

// The tutorial event belongs to the tap, not to the answer: Pvp raises type 2 before the server
// has replied and Coop raises nothing. The second check of `tutorials` shows that neither an
// acceptance nor a refusal adds another event.
TEST_F(GameModePopupTest, AModeStartsMatchmakingAndClosesOnlyOnceTheServerAgrees) {
  struct Case {
    const char* button;
    std::string type;
    Strings tutorials;
  };
  const Case cases[] = {{"Pvp", "Dual", {"2"}}, {"Coop", "Coop", {}}};
  for (const bool accepted : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.button) + (accepted ? " accepted" : " refused"));
      Strings tutorials;
      const auto listening = EventBus::Instance().tutorialCompleted.Subscribe(
          [&tutorials](int type) { tutorials.push_back(std::to_string(type)); });
      UIGameModePopup& popup = UIGameModePopup::Show();
      sent.clear();
      Tap(Child(popup, c.button));
      ASSERT_EQ(SentNames(), Strings{"StartMatchmakingReq"});
      EXPECT_EQ(MessageOf<Protocol::StartMatchmakingReq>(*sent[0]).type(), c.type);
      EXPECT_EQ(tutorials, c.tutorials) << "raised before any answer";
      if (accepted) {
        Answer(*sent[0], Protocol::StartMatchmakingRes());
        EXPECT_TRUE(popup.IsClosed());
      } else {
        Refuse(*sent[0], Protocol::TooFastRequest);
        EXPECT_FALSE(popup.IsClosed());
        EXPECT_EQ(Toasts(), TextQueue{Text("ERROR_TooFastRequest")});
        popup.Close();
      }
      EXPECT_EQ(tutorials, c.tutorials);
      harness().StepSeconds(2.0);  // the toasts go, the popup goes
    }
  }
}

TEST_F(GameModePopupTest, TheCustomBattleButtonLeadsToTheInvitation) {
  UIGameModePopup& popup = UIGameModePopup::Show();
  sent.clear();
  popup.OnClickCreateCustom();
  EXPECT_TRUE(popup.IsClosed());
  EXPECT_NE(Open<UICustomBattleInvitePopup>(), nullptr);
  EXPECT_TRUE(sent.empty());
}

class ChargeAdTest : public GameModePopupTest {
 protected:
  // Describes one ad button, so that a test body can run for both through the member pointer
  // `click`.
  struct Button {
    const char* name;
    void (UIGameModePopup::*click)();
    const char* unit;
    const char* request;
  };
  static constexpr Button Coin{"coin", &UIGameModePopup::OnClickChargeCoin, "coin-android", "WatchCoinChargeAd"};
  static constexpr Button Coop{"coop plays", &UIGameModePopup::OnClickChargeCoopPlayCount, "coop-android",
                               "WatchCoopPlayCountChargeAd"};

  // Opens the popup with views left for both ads, and forgets its charge request.
  UIGameModePopup& OpenWithViewsLeft() {
    // The login leaves 0 of 2 coop ads but 2 of 3 coin ads, so just this counter has to be reset.
    session().SetCoopPlayAdViewCount(0);
    UIGameModePopup& popup = UIGameModePopup::Show();
    sent.clear();
    return popup;
  }
};

TEST_F(ChargeAdTest, AnEarnedAdClaimsItsChargeAndAFailedOneShowsWhy) {
  PlaceAdMob();
  for (const Button& button : {Coin, Coop}) {
    SCOPED_TRACE(button.name);
    // Ads add up over the loop, so the ad of this click is found at the index the count had before
    // it.
    const std::size_t before = ads->AdCount();
    UIGameModePopup& popup = OpenWithViewsLeft();
    (popup.*button.click)();
    EXPECT_TRUE(sent.empty()) << "not before the reward";
    harness().Step(3);
    ASSERT_EQ(ads->AdCount(), before + 1);
    EXPECT_EQ(ads->UnitId(before), button.unit) << "the Android unit, wherever it stands in the list";
    EXPECT_EQ(SentNames(), Strings{button.request});
    EXPECT_EQ(ErrorShown(), "");

    sent.clear();
    // Scripted before the click that starts the ad. The outcome lasts for one ad: the next
    // button's first ad is expected to be earned again.
    ads->ScriptOutcome(sdk::AdOutcome::ClosedOnly);
    (popup.*button.click)();
    harness().Step(3);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(ErrorShown(), Text("ERROR_AdWatchCanceled"));
    // Left open, this popup would be found by the next button's check that no error is shown.
    Open<UIErrorMessagePopup>()->Close();
    popup.Close();
    harness().Step(2);
  }
}

// The ad host is in place, so its absence cannot be what keeps the ads away. Coin ads are exactly
// used up at 3 of 3, coop ads overdrawn at 5 of 2, and both count as none left.
TEST_F(ChargeAdTest, NoViewsLeftGiveAToastAndNoAd) {
  PlaceAdMob();
  session().SetCoinChargeAdViewCount(3);
  session().SetCoopPlayAdViewCount(5);
  UIGameModePopup& popup = UIGameModePopup::Show();
  sent.clear();
  for (const Button& button : {Coin, Coop}) {
    SCOPED_TRACE(button.name);
    (popup.*button.click)();
    harness().Step(3);
    EXPECT_EQ(ads->AdCount(), 0u);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(ErrorShown(), "");
  }
  EXPECT_EQ(Toasts(), TextQueue(2, Text("ALERTER_NOT_ENOUGH_AD_VIEW_COUNT")));
}

TEST_F(ChargeAdTest, AMissingUnitOrAdHostEndsInTheErrorPopup) {
  world.balance->ad.coopPlayChargeUnitIds = {{AdPlatform::IOS, "coop-ios"}};
  world.LoadBalance();
  UIGameModePopup& popup = OpenWithViewsLeft();
  // The two failures are kept apart: the coin ad has an Android unit but no host yet, and later
  // the coop ad has a host but just an iOS unit.
  popup.OnClickChargeCoin();
  EXPECT_NE(ErrorShown(), "") << "no ad host in the scene";
  Open<UIErrorMessagePopup>()->Close();
  harness().Step(2);

  PlaceAdMob();
  popup.OnClickChargeCoopPlayCount();
  harness().Step(3);
  EXPECT_EQ(ErrorShown(), Text("ADMOB_EMPTY_ADUNIT"));
  EXPECT_EQ(ads->AdCount(), 0u);
  EXPECT_TRUE(sent.empty());
}

TEST_F(ChargeAdTest, TheChargeAnswersRefreshThePopupAndOnlyTheCoinChargeToasts) {
  PlaceAdMob();
  UIGameModePopup& popup = OpenWithViewsLeft();
  popup.OnClickChargeCoin();
  harness().Step(3);
  ASSERT_EQ(sent.size(), 1u);
  Protocol::WatchCoinChargeAdRes coin;
  // The 4 coins from the login and the 5 charged make 9, and 2 watched ads leave 1 of 3.
  coin.set_chargedcoin(9);
  coin.set_chargeamount(5);
  coin.set_coinchargeadviewcount(2);
  coin.mutable_totalrecord();
  coin.mutable_dailyrecord();
  Answer(*sent[0], coin);
  EXPECT_EQ(Shown(popup).coin, "9/10");
  EXPECT_EQ(Shown(popup).coinAds, "(1/3)");
  EXPECT_EQ(Toasts(), TextQueue{Text("ALERTER_COIN_CHARGED")});

  sent.clear();
  popup.OnClickChargeCoopPlayCount();
  harness().Step(3);
  ASSERT_EQ(sent.size(), 1u);
  Protocol::WatchCoopPlayAdRes coop;
  coop.set_coopplaycount(0);
  coop.set_coopplayadviewcount(1);
  Answer(*sent[0], coop);
  EXPECT_EQ(Shown(popup).coopPlays, CoopPlays(3, 3));
  EXPECT_EQ(Shown(popup).coopAds, "(1/2)");
  EXPECT_EQ(Toasts().size(), 2u) << "the request's own confirmation, not the coin toast again";
}

TEST_F(GameModePopupTest, AClosedPopupNoLongerListensToTheCharges) {
  UIGameModePopup::Show().Close();
  harness().Step(2);
  ASSERT_EQ(Open<UIGameModePopup>(), nullptr);
  // Raised by hand, because a popup still subscribed could answer the coin event with a toast.
  EventBus::Instance().coinCharged.Raise(5);
  EventBus::Instance().coopPlayCountChanged.Raise(1);
  EXPECT_TRUE(Toasts().empty());
}

TEST_F(GameModePopupTest, TheMainViewsLinkOpensItAndATapOnTheBackgroundClosesIt) {
  // The fixture has reset the links, so Install has to set this one before Run can open the popup
  // through it.
  GameModeScreens::Install();
  ScreenLinks::Run(ScreenLinks::gameModePopup, "the game mode popup");
  UIGameModePopup* popup = Open<UIGameModePopup>();
  ASSERT_NE(popup, nullptr);
  popup->CloseByBackground();
  EXPECT_TRUE(popup->IsClosed());
}

}  // namespace
