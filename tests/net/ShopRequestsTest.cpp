/*
 * Feeds shop, special shop, coin charge and cooperative play answers to their request types and
 * checks what a bound player's session makes of them. A test fills a response message, hands it
 * over with `Answer`, `Deliver` or `RequestPipeline::OnAck`, and then compares four outputs: the
 * event journal, the recorded analytics, the popups in `ui.shown` and the session's own getters.
 * The fixture's starting values matter throughout, because the expected money events and analytics
 * are differences from them. The first test stands apart: it checks outgoing requests, their type
 * and their serialized bytes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "net/GameClient.h"
#include "net/RequestPipeline.h"
#include "net/Session.h"
#include "net/support/Acks.h"
#include "net/support/PlayerEventsTest.h"
#include "net/support/RecordingGameUi.h"
#include "net/support/SessionWorld.h"
#include "platform/engine/Lifetime.h"
#include "platform/sdk/RecordingAnalytics.h"
#include "protocol/MessageCodec.h"

namespace {

using net_test::OkAck;
using net_test::Answer;
using net_test::Deliver;
using net_test::ErrorAck;

using Strings = std::vector<std::string>;
using sdk::RecordedEvent;

// The level is fixed at 1, so callers tell cards apart by id and type alone.
void AddCard(google::protobuf::RepeatedPtrField<Protocol::Card>& cards, const std::string& id, int type) {
  Protocol::Card& card = *cards.Add();
  card.set_id(id);
  card.set_type(type);
  card.set_level(1);
}

// Builds the line expected in `ui.shown` for a reward popup: the category's number, how many
// rewards it shows and how many of the updated cards count as new. One reward with one new card
// ends in " 1 1".
std::string Shown(RewardCategory category, int rewards, int newCards) {
  return "reward " + std::to_string(static_cast<int>(category)) + " " + std::to_string(rewards) + " " +
         std::to_string(newCards);
}

// A player of season 3 with the cards c1 (type 1) and c2 (type 2), 1000 gold, 500 crystal, 20 coin,
// one emote, an event-mission record of event 7 and the product "p1" bought once; the game events
// of the shop answers are written into `journal` in order.
class ShopRequestsTest : public PlayerEventsTest {
 protected:
  ShopRequestsTest() {
    // Binding comes before the subscriptions below, so the journal starts with the player already
    // in place.
    BindPlayer();
    EventBus& bus = EventBus::Instance();
    // Pointers let one loop cover the events that carry a single int. Each is journaled as its
    // name and value, such as "goldChanged -100".
    for (IntEvent* event : {&bus.goldChanged, &bus.crystalChanged, &bus.coinChanged, &bus.specialShopAdViewCountChanged,
                            &bus.coinCharged, &bus.coopPlayCountChanged}) {
      Watch(*event, [](int value) { return std::to_string(value); });
    }
    // No formatter is given here, so the journal entry is the bare name "recordChanged".
    Watch(bus.recordChanged);
    Watch(bus.cardUpdated, [](const Core::Card& card) { return card._id; });
    Watch(bus.seasonRecordChanged, [](const Core::SeasonRecord& record) { return std::to_string(record.season); });
    // The purchase count follows the id, so an entry like "shopProductChanged p1 2" shows the
    // state the listener was handed, not just that something changed.
    Watch(bus.shopProductChanged, [](const Core::ShopProduct& product) {
      return product.productId + " " + std::to_string(product.purchaseCount);
    });
    Watch(bus.specialShopProductChanged,
          [](const Core::SpecialShopProduct& product) { return product._id + " " + std::to_string(product.stock); });
  }

  // Binds the player afresh; raises nothing.
  void BindPlayer() {
    // The player is described as a login answer and goes in through `Bind`, so the session fills
    // its cards, records and products from protocol messages.
    Protocol::LoginRes login;
    Protocol::UserLoginData& data = *login.mutable_logindata();
    Protocol::User& user = *data.mutable_user();
    user.set_id("u1");
    user.set_gold(1000);
    user.set_crystal(500);
    user.set_coin(20);
    AddCard(*data.mutable_cards(), "c1", 1);
    AddCard(*data.mutable_cards(), "c2", 2);
    data.add_seasons()->set_season(3);
    data.mutable_totalrecord()->set_logincount(1);
    data.mutable_dailyrecord()->set_logincount(1);
    data.add_eventmissionrecords()->set_eventid(7);
    data.add_emotes()->set_type(3);
    Protocol::ShopProduct& product = *data.add_shopproducts();
    product.set_productid("p1");
    product.set_purchasecount(1);
    session().Bind(login);
    // Season and end time are set apart from the login data. The purchase tests send 4 and
    // 9'000'000'000, so values still at 3 and 7'000'000'000 prove that an answer's season was not
    // taken.
    session().SetSeason(3);
    session().SetSeasonEndTime(7'000'000'000LL);
  }
};

// ---- builders ----

TEST_F(ShopRequestsTest, BuildersFillTheirMessageAndGoOutBlockingUnderTheirType) {
  GameClient& client = GameClient::Instance();
  // The expected messages are filled by hand and serialized, which makes any field a builder
  // forgets, or adds, show up as a difference in bytes.
  Protocol::VerifyShopProductReq verify;
  verify.set_productid("p1");
  Protocol::PurchaseShopProductReq purchase;
  purchase.set_productid("p1");
  purchase.set_receipt("receipt");
  Protocol::VerifySpecialShopProductReq verifySpecial;
  verifySpecial.set_productid("s1");
  Protocol::PurchaseSpecialShopProductReq purchaseSpecial;
  purchaseSpecial.set_productid("s1");

  // One builder call with the type and the exact payload its request must carry. The call is
  // deferred so that it runs inside the loop, under the trace naming its type.
  struct Case {
    std::function<std::shared_ptr<IGameRequest>()> build;
    EventType type;
    std::string bytes;
  };
  // Requests without parameters expect an empty payload. The purchase with an empty receipt is
  // compared with literal bytes instead of a serialized message, which pins the encoding itself.
  const Case cases[] = {
      {[&] { return client.VerifyShopProduct("p1"); }, EventType::VerifyShopProductReq,
       MessageCodec::Serialize(verify)},
      // The store (PlayStore) and an empty receipt are defaults: only the product id is written.
      {[&] { return client.PurchaseShopProduct("p1", ""); }, EventType::PurchaseShopProductReq,
       std::string("\x12\x02p1", 4)},
      {[&] { return client.PurchaseShopProduct("p1", "receipt"); }, EventType::PurchaseShopProductReq,
       MessageCodec::Serialize(purchase)},
      {[&] { return client.VerifySpecialShopProduct("s1"); }, EventType::VerifySpecialShopProductReq,
       MessageCodec::Serialize(verifySpecial)},
      {[&] { return client.PurchaseSpecialShopProduct("s1"); }, EventType::PurchaseSpecialShopProductReq,
       MessageCodec::Serialize(purchaseSpecial)},
      {[&] { return client.GetSpecialShopProductList(); }, EventType::GetSpecialShopProductListReq, ""},
      {[&] { return client.RefreshSpecialShop(); }, EventType::RefreshSpecialShopReq, ""},
      {[&] { return client.WatchSpecialShopAd(); }, EventType::WatchSpecialShopAd, ""},
      {[&] { return client.ChargeCoin(); }, EventType::ChargeCoin, ""},
      {[&] { return client.WatchCoinChargeAd(); }, EventType::WatchCoinChargeAd, ""},
      {[&] { return client.ChangeCoopPlayCountWithAd(); }, EventType::WatchCoopPlayCountChargeAd, ""},
  };
  for (const Case& c : cases) {
    const std::shared_ptr<IGameRequest> request = c.build();
    SCOPED_TRACE(EventTypeExtensions::Name(c.type));
    // A null request must end the test here, since the next lines dereference it.
    ASSERT_TRUE(request);
    EXPECT_EQ(request->Type(), c.type);
    EXPECT_FALSE(request->IsNonBlock());
    // Data has to be present even when the message is empty: an absent payload and one of zero
    // bytes are different results, and only the second is accepted.
    ASSERT_TRUE(request->data.has_value());
    EXPECT_EQ(std::string(request->data->begin(), request->data->end()), c.bytes);
  }
}

// ---- purchases ----

TEST_F(ShopRequestsTest, ACataloguePurchaseAppliesEverythingInOrderThenShowsItsGoodsWithTheNewCards) {
  // Answers carry new totals, not differences. Against the held 1000, 500 and 20, the totals 900,
  // 600 and 25 give gold -100, crystal +100 and coin +5.
  Protocol::PurchaseShopProductRes response;
  response.set_gold(900);
  response.set_crystal(600);
  response.set_coin(25);
  response.set_season(4);
  response.set_seasonendtime(9'000'000'000LL);
  response.mutable_shopproduct()->set_productid("p1");
  response.mutable_shopproduct()->set_purchasecount(2);
  AddCard(*response.mutable_updatedcards(), "c2", 2);  // a type held at another level: not new
  AddCard(*response.mutable_updatedcards(), "c9", 9);
  // The changed record for season 4 accompanies the new season number. The next test sends the
  // same season without such a record, and there the session stays in season 3.
  response.add_updatedseasonrecords()->set_season(4);
  response.add_resources()->set_category(static_cast<int>(GameResourceCategory::Card));
  response.add_addedemotes()->set_type(12);

  Answer<GameRequest::PurchaseShopProduct>(response);

  // The whole sequence is compared, so order counts: the season record first, then crystal, gold
  // and coin, then the product, then the cards in the order the answer lists them.
  EXPECT_EQ(journal, (Strings{"seasonRecordChanged 4", "crystalChanged 100", "goldChanged -100", "coinChanged 5",
                              "shopProductChanged p1 2", "cardUpdated c2", "cardUpdated c9"}));
  // Gold and crystal are reported with signed amounts under a name chosen by direction. The coin
  // gain of 5 is journaled but leaves no analytics event.
  EXPECT_EQ(analytics->Events(), (std::vector<RecordedEvent>{{"dec_gold", {{"shop", std::int64_t{-100}}}},
                                                             {"inc_crystal", {{"shop", std::int64_t{100}}}}}));
  // Two cards were updated but only one is new: c2 is already held, c9 is not. The single resource
  // entry makes the reward count 1.
  EXPECT_EQ(ui.shown, Strings{Shown(RewardCategory::Premium, 1, 1)});
  ASSERT_EQ(ui.rewardNewCards.size(), 1u);
  EXPECT_EQ(ui.rewardNewCards[0]._id, "c9");
  EXPECT_EQ(session().Season(), 4);
  EXPECT_EQ(session().SeasonEndTime(), 9'000'000'000LL);
  EXPECT_EQ(session().GetShopProductPurchaseCount("p1"), 2);
  ASSERT_EQ(session().Emotes()->size(), 2u);
  // The added emote joins the one from the login at the end of the list instead of replacing it.
  EXPECT_EQ(session().Emotes()->back().type, 12);
}

// Covers the cases where parts of a purchase have no effect: totals equal to the held ones raise
// no money event, and a season number without a changed record moves neither the season nor its
// end time. Product and card events are still raised.
TEST_F(ShopRequestsTest, APurchaseWithoutChangesOrGoodsStaysQuiet) {
  // Totals as held, a season without a changed record, a new card but nothing to show.
  Protocol::PurchaseShopProductRes response;
  response.set_gold(1000);
  response.set_crystal(500);
  response.set_coin(20);
  response.set_season(4);
  response.set_seasonendtime(9'000'000'000LL);
  response.mutable_shopproduct()->set_productid("p2");
  response.mutable_shopproduct()->set_purchasecount(1);
  AddCard(*response.mutable_updatedcards(), "c9", 9);
  Answer<GameRequest::PurchaseShopProduct>(response);

  Protocol::PurchaseSpecialShopProductRes special;
  special.set_gold(1000);
  special.set_crystal(500);
  // Stock is left unset and reads as 0, hence "specialShopProductChanged s1 0" below.
  special.mutable_product()->set_id("s1");
  AddCard(*special.mutable_updatedcards(), "c8", 8);
  Answer<GameRequest::PurchaseSpecialShopProduct>(special);

  EXPECT_EQ(journal,
            (Strings{"shopProductChanged p2 1", "cardUpdated c9", "specialShopProductChanged s1 0", "cardUpdated c8"}));
  EXPECT_TRUE(analytics->Events().empty());
  EXPECT_TRUE(ui.shown.empty()) << "no popup, so the new cards are not presented";
  EXPECT_EQ(session().Season(), 3);
  EXPECT_EQ(session().SeasonEndTime(), 7'000'000'000LL);
}

TEST_F(ShopRequestsTest, ASpecialShopPurchaseHandsTheOfferOnThenShowsItsRewards) {
  Protocol::PurchaseSpecialShopProductRes response;
  Protocol::SpecialShopProduct& product = *response.mutable_product();
  product.set_id("s1");
  product.set_type(9);
  product.set_amount(10);
  product.set_cost(50);
  product.set_stock(0);
  // Only crystal differs from what is held: 450 against 500 gives -50. Gold is sent at its current
  // 1000, so it appears in neither the journal nor the analytics.
  response.set_crystal(450);
  response.set_gold(1000);
  AddCard(*response.mutable_updatedcards(), "c9", 9);
  response.add_rewards()->set_category(static_cast<int>(GameResourceCategory::Card));

  Answer<GameRequest::PurchaseSpecialShopProduct>(response);

  EXPECT_EQ(journal, (Strings{"crystalChanged -50", "specialShopProductChanged s1 0", "cardUpdated c9"}));
  EXPECT_EQ(analytics->Events(), (std::vector<RecordedEvent>{{"dec_crystal", {{"shop", std::int64_t{-50}}}}}));
  EXPECT_EQ(ui.shown, Strings{Shown(RewardCategory::Premium, 1, 1)});
  EXPECT_EQ(session().Coin(), 20) << "the answer carries no coin";
}

// ---- the special shop's list and refreshes ----

TEST_F(ShopRequestsTest, TheSpecialShopListStoresItsCountersAndAlwaysTellsTheAdViewCount) {
  Protocol::GetSpecialShopProductListRes response;
  response.set_lastresettime(8'000'000'000LL);
  response.set_refreshcount(2);
  response.set_lastadresettime(1);
  response.set_adviewcount(1);
  response.add_products()->set_id("s1");
  // The same answer is given twice. The second changes no counter, yet the view count event must
  // come again, unlike the money events, which stay silent when the total is unchanged.
  Answer<GameRequest::GetSpecialShopProductList>(response);
  Answer<GameRequest::GetSpecialShopProductList>(response);

  EXPECT_EQ(journal, (Strings{"specialShopAdViewCountChanged 1", "specialShopAdViewCountChanged 1"}));
  EXPECT_EQ(session().LastSpecialShopResetTime(), 8'000'000'000LL);
  EXPECT_EQ(session().SpecialShopRefreshCount(), 2);
  EXPECT_EQ(session().SpecialShopRefreshAdViewCount(), 1);
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(ShopRequestsTest, APaidRefreshTellsThePlayerBeforeTheTabRebuildsAndLeavesTheRecordsAlone) {
  Protocol::RefreshSpecialShopRes response;
  response.set_crystal(400);
  response.set_refreshcount(3);
  response.add_products()->set_id("s2");
  // Login counts of 99 differ from the held 1, so taking over the records would be visible in the
  // final check and as a "recordChanged" entry.
  response.mutable_totalrecord()->set_logincount(99);
  response.mutable_dailyrecord()->set_logincount(99);

  // Supplies the token the success callback is registered with, and stays in scope until the
  // answer has been handled.
  eng::LifetimeSource tab;
  // Filled from inside the callback with a copy of the popups so far, then the session's refresh
  // count and the first product id. This captures the state at that moment, which checks made
  // after the answer could not show.
  Strings seenByCallback;
  // The request is built by hand rather than through `Answer`, because a callback has to be
  // attached before the answer arrives.
  GameRequest::RefreshSpecialShop request{Protocol::RefreshSpecialShopReq()};
  request.OnSuccess(tab.Token(), [&](const Protocol::RefreshSpecialShopRes& answer) {
    seenByCallback = ui.shown;
    seenByCallback.push_back(std::to_string(session().SpecialShopRefreshCount()) + " " + answer.products(0).id());
    return true;
  });
  RequestPipeline::OnAck(request, OkAck(response));

  // The alert is already shown and the count already 3 when the callback runs, so a callback may
  // read the session instead of waiting for a later event.
  EXPECT_EQ(seenByCallback, (Strings{"alert ALERTER_SPECIAL_SHOP_REFRESHED", "3 s2"}));
  EXPECT_EQ(journal, Strings{"crystalChanged -100"});
  EXPECT_EQ(analytics->Events(), (std::vector<RecordedEvent>{{"dec_crystal", {{"shop", std::int64_t{-100}}}}}));
  EXPECT_EQ(session().TotalRecord().loginCount, 1);
}

TEST_F(ShopRequestsTest, AnAdvertisedRefreshStoresItsViewCountAndTheRecords) {
  Protocol::WatchSpecialShopAdRes response;
  response.set_adviewcount(2);
  response.mutable_totalrecord()->set_adwatchcount(5);
  response.mutable_dailyrecord()->set_adwatchcount(1);
  response.add_eventmissionrecords()->set_eventid(9);
  Answer<GameRequest::WatchSpecialShopAd>(response);

  // The view count is announced before the records.
  EXPECT_EQ(journal, (Strings{"specialShopAdViewCountChanged 2", "recordChanged"}));
  EXPECT_EQ(ui.shown, Strings{"alert ALERTER_SPECIAL_SHOP_REFRESHED"});
  EXPECT_EQ(session().TotalRecord().adWatchCount, 5);
  EXPECT_EQ(session().DailyRecord().adWatchCount, 1);
  // The answer's list replaces the held one: event 7 from the login is gone and only event 9
  // remains, where a merge would leave two entries.
  ASSERT_EQ(session().GetContext().eventMissions->size(), 1u);
  EXPECT_EQ(session().GetContext().eventMissions->front().eventId, 9);
}

// ---- coin charge and cooperative plays ----

TEST_F(ShopRequestsTest, TheCoinChargeIsTakenAsTheServerHoldsItWithoutAnEvent) {
  Protocol::ChargeCoinRes response;
  response.set_chargedcoin(40);
  // A value unlike the others, so that mistaking this field for the charged coin total of 40 would
  // fail the check.
  response.set_chargedcoinamount(999);
  response.set_lastcoinchargetime(5'000'000'000LL);
  response.set_coinchargeadviewcount(2);
  response.set_lastcoinchargeadresettime(6'000'000'000LL);
  Answer<GameRequest::ChargeCoin>(response);

  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(session().ChargedCoin(), 40);
  EXPECT_EQ(session().GetContext().user.lastCoinChargeTime, 5'000'000'000LL);
  EXPECT_EQ(session().CoinChargeAdViewCount(), 2);
  EXPECT_EQ(session().GetContext().user.lastCoinChargeAdResetTime, 6'000'000'000LL);
  // Charged coin is kept apart from the player's spendable coin, which stays at 20.
  EXPECT_EQ(session().Coin(), 20);
}

TEST_F(ShopRequestsTest, AnAdvertisedCoinChargeAnnouncesItselfOnceTheSessionHoldsIt) {
  Protocol::WatchCoinChargeAdRes response;
  response.set_lastcoinchargetime(5'000'000'000LL);
  response.set_chargedcoin(70);
  response.set_chargeamount(30);
  response.set_coinchargeadviewcount(3);
  response.set_lastcoinchargeadresettime(6'000'000'000LL);
  response.mutable_totalrecord()->set_adwatchcount(5);
  // Calling the mutable accessor is enough to mark the daily record as present, though it has no
  // values set.
  response.mutable_dailyrecord();

  std::vector<int> seenByListener;
  // Copies the session at the moment of the event, to prove that the total, the view count and the
  // records are stored before listeners hear of the charge.
  events.Add(EventBus::Instance().coinCharged.Subscribe([&](int) {
    seenByListener = {session().ChargedCoin(), session().CoinChargeAdViewCount(), session().TotalRecord().adWatchCount};
  }));
  Answer<GameRequest::WatchCoinChargeAd>(response);

  // The event carries the amount just added, 30, while the session holds the resulting total, 70.
  EXPECT_EQ(journal, (Strings{"recordChanged", "coinCharged 30"}));
  EXPECT_EQ(seenByListener, (std::vector<int>{70, 3, 5}));
  EXPECT_EQ(session().GetContext().user.lastCoinChargeTime, 5'000'000'000LL);
  EXPECT_EQ(session().GetContext().user.lastCoinChargeAdResetTime, 6'000'000'000LL);
  EXPECT_TRUE(session().GetContext().eventMissions->empty()) << "an empty list empties the held one";
}

TEST_F(ShopRequestsTest, AnAdvertisedCoopChargeRaisesTheCountBeforeItsToast) {
  Protocol::WatchCoopPlayAdRes response;
  response.set_coopplaycount(3);
  response.set_coopplayadviewcount(1);

  // 99 is a marker no popup count here reaches: if the event were never raised, the comparison
  // with 0 would fail instead of passing by accident.
  std::size_t shownAtEvent = 99;
  events.Add(EventBus::Instance().coopPlayCountChanged.Subscribe([&](int) { shownAtEvent = ui.shown.size(); }));
  Answer<GameRequest::WatchCoopPlayAd>(response);

  EXPECT_EQ(journal, Strings{"coopPlayCountChanged 3"});
  EXPECT_EQ(shownAtEvent, 0u);
  // The expected text is looked up through the localization, so the check does not depend on the
  // wording.
  EXPECT_EQ(ui.shown, Strings{"alert " + Localization::Current().Get("ALERTER_COOP_PLAY_COUNT_CHARGED")});
  EXPECT_EQ(session().CoopPlayCount(), 3);
  EXPECT_EQ(session().CoopPlayAdViewCount(), 1);
}

// ---- refused answers ----

TEST_F(ShopRequestsTest, AnAnswerWithoutARecordItNeedsIsReportedAndChangesNothing) {
  // `field` is the message and field name the error popup must mention; `answer` delivers a
  // response lacking that field.
  struct Case {
    std::string field;
    std::function<void()> answer;
  };
  // Each response leaves out one required record but fills others, such as gold 1, card c9,
  // charged coin 70 or view count 2. Had any of them been applied before the missing record was
  // noticed, the checks after the loop would catch it.
  const Case cases[] = {
      {"PurchaseShopProductRes.shopProduct",
       [] {
         Protocol::PurchaseShopProductRes response;
         response.set_gold(1);
         AddCard(*response.mutable_updatedcards(), "c9", 9);
         response.add_updatedseasonrecords()->set_season(4);
         Answer<GameRequest::PurchaseShopProduct>(response);
       }},
      {"PurchaseSpecialShopProductRes.product",
       [] {
         Protocol::PurchaseSpecialShopProductRes response;
         response.set_gold(1);
         Answer<GameRequest::PurchaseSpecialShopProduct>(response);
       }},
      {"WatchCoinChargeAdRes.totalRecord",
       [] {
         Protocol::WatchCoinChargeAdRes response;
         response.set_chargedcoin(70);
         // The daily record is present, so the missing total record is the only reason for
         // refusal. The next case is the mirror image.
         response.mutable_dailyrecord();
         Answer<GameRequest::WatchCoinChargeAd>(response);
       }},
      {"WatchSpecialShopAdRes.dailyRecord",
       [] {
         Protocol::WatchSpecialShopAdRes response;
         response.set_adviewcount(2);
         response.mutable_totalrecord();
         Answer<GameRequest::WatchSpecialShopAd>(response);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // Popups are cleared for each case so that exactly one error is expected per answer. The
    // journal and analytics are not cleared, so the checks after the loop cover all the cases
    // together.
    ui.shown.clear();

    c.answer();

    // Must hold before the first popup is indexed below.
    ASSERT_EQ(ui.shown.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this tests for the
    // prefix "error [".
    EXPECT_EQ(ui.shown[0].rfind("error [", 0), 0u) << ui.shown[0];
    EXPECT_NE(ui.shown[0].find(c.field), std::string::npos) << ui.shown[0];
  }
  // Nothing may have leaked from any refused answer: no event, no analytics, and the values from
  // the login unchanged.
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(analytics->Events().empty());
  EXPECT_EQ(session().Gold(), 1000);
  EXPECT_EQ(session().Cards()->size(), 2u);
  EXPECT_EQ(session().ChargedCoin(), 0);
  EXPECT_EQ(session().SpecialShopRefreshAdViewCount(), 0);
}

TEST_F(ShopRequestsTest, AnErrorAnswerShowsItsToastAndChangesNothing) {
  // `Deliver` is instantiated per request type and held under one signature, so a single loop can
  // send the same error to each. A request added to the shop needs its own entry here to be
  // covered.
  const std::function<void(const PacketReader&)> deliveries[] = {
      Deliver<GameRequest::VerifyShopProduct>,         Deliver<GameRequest::PurchaseShopProduct>,
      Deliver<GameRequest::VerifySpecialShopProduct>,  Deliver<GameRequest::PurchaseSpecialShopProduct>,
      Deliver<GameRequest::GetSpecialShopProductList>, Deliver<GameRequest::RefreshSpecialShop>,
      Deliver<GameRequest::WatchSpecialShopAd>,        Deliver<GameRequest::ChargeCoin>,
      Deliver<GameRequest::WatchCoinChargeAd>,         Deliver<GameRequest::WatchCoopPlayAd>,
  };
  for (const auto& deliver : deliveries) {
    ui.shown.clear();
    // The code's name and the context string both appear in the toast, which gives "alert
    // ERROR_CrystalNotEnough [ctx]" for every request type listed.
    deliver(ErrorAck(Protocol::CrystalNotEnough, "ctx"));
    EXPECT_EQ(ui.shown, Strings{"alert ERROR_CrystalNotEnough [ctx]"});
  }
  // Checked once after the loop, since the journal and analytics collect across all deliveries.
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(analytics->Events().empty());
  EXPECT_EQ(session().Crystal(), 500);
}

}  // namespace
