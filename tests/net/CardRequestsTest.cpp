/*
 * Hands ready-made server answers to the card, deck, loot box and mission requests and checks what
 * they leave in the session, on the event bus, in the popups and in the analytics. The fixture
 * binds a known player first, and its amounts are the baseline for the expected differences: an
 * answer carries new totals, while the journal shows the change. Most tests build an answer, pass
 * it on as an acknowledgement, then compare the journal, where the order of entries matters, and
 * the stored state. The first test instead checks what the client's builders put into their
 * requests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/events/EventBus.h"
#include "net/GameClient.h"
#include "net/RequestPipeline.h"
#include "net/Session.h"
#include "net/support/Acks.h"
#include "net/support/PlayerEventsTest.h"
#include "net/support/RecordingGameUi.h"
#include "net/support/SessionWorld.h"
#include "platform/sdk/RecordingAnalytics.h"
#include "protocol/MessageCodec.h"

namespace {

using net_test::OkAck;
using net_test::Answer;
using net_test::Deliver;
using net_test::ErrorAck;

using Strings = std::vector<std::string>;
using sdk::RecordedEvent;

// Gives the expected payload as a string, so it can be compared with a request's bytes. A message
// holding only default values serializes to an empty string, which is why some cases below expect
// "".
template <class Message>
std::string Bytes(const Message& message) {
  return MessageCodec::Serialize(message);
}

// Appends in place to a repeated field, so the same helper fills the login data and the answers.
// The field owns the new card; the reference is just a way to fill it.
void AddCard(google::protobuf::RepeatedPtrField<Protocol::Card>& cards, const std::string& id, int type, int level) {
  Protocol::Card& card = *cards.Add();
  card.set_id(id);
  card.set_type(type);
  card.set_level(level);
}

// Each reward carries 10 points whatever its category. Callers pass 0 as the card type for gold
// and crystal, where no card is meant.
void AddReward(google::protobuf::RepeatedPtrField<Protocol::GameResource>& rewards, GameResourceCategory category,
               int cardType) {
  Protocol::GameResource& reward = *rewards.Add();
  reward.set_category(static_cast<int>(category));
  reward.set_cardtype(cardType);
  reward.set_point(10);
}

// Keeps the order of the cards, so comparisons also catch a card stored in the wrong place.
Strings Ids(const std::vector<Core::Card>& cards) {
  Strings ids;
  for (const Core::Card& card : cards) ids.push_back(card._id);
  return ids;
}

// A player with the cards c1 (type 1) and c2 (type 2), decks 1 to 3, 1000 gold, 500 crystal and
// 20 coin, an event-mission record of event 7 and one emote; the game events the card and mission
// answers raise are written into `journal` in order.
class CardRequestsTest : public PlayerEventsTest {
 protected:
  // Sets up the player, then the watchers. An event that is not watched here leaves no trace in
  // the journal, so an empty journal speaks only for the events listed below.
  CardRequestsTest() {
    BindPlayer();
    EventBus& bus = EventBus::Instance();
    for (IntEvent* event :
         {&bus.goldChanged, &bus.crystalChanged, &bus.coinChanged, &bus.mainDeckChanged, &bus.dailyMissionRecordAdded,
          &bus.normalMissionRecordAdded, &bus.eventMissionRecordUpdated}) {
      // An entry is the event's name, a space and this text: gold going from 1000 to 900 is
      // journalled as "goldChanged -100". The deck and mission events carry a slot or an id in the
      // same form.
      Watch(*event, [](int value) { return std::to_string(value); });
    }
    // Without a formatter the entry is the bare event name.
    Watch(bus.recordChanged);
    Watch(bus.cardUpdated, [](const Core::Card& card) { return card._id; });
    Watch(bus.cardUpgraded, [](const Core::Card& card) { return card._id + " level " + std::to_string(card.level); });
    // The empty text makes the entry just "lootBoxOpened"; what the answer held is checked through
    // the session and the popup instead.
    Watch(bus.lootBoxOpened, [](const Protocol::OpenLootBoxRes&) { return std::string(); });
    // Writes the slot and the added card, for example "deckChanged 2 +c9".
    Watch(bus.deckChanged,
          [](const DeckChangeEventData& data) { return std::to_string(data.deck.slot) + " +" + data.addId; });
  }

  // Binds the player afresh; raises nothing.
  void BindPlayer() {
    // Tests that run several cases call this again between them. Answers carry absolute totals, so
    // without a fresh bind a second answer with the same totals would show no difference.
    Protocol::LoginRes login;
    Protocol::UserLoginData& data = *login.mutable_logindata();
    Protocol::User& user = *data.mutable_user();
    user.set_id("u1");
    user.set_gold(1000);
    user.set_crystal(500);
    user.set_coin(20);
    user.set_maindeck(1);
    AddCard(*data.mutable_cards(), "c1", 1, 1);
    AddCard(*data.mutable_cards(), "c2", 2, 3);
    // The decks are added in slot order, so slot 3 is last until a swap moves another one there.
    for (int slot : {1, 2, 3}) {
      Protocol::Deck& deck = *data.add_decks();
      deck.set_slot(slot);
      deck.add_cards("c1");
    }
    data.mutable_totalrecord()->set_logincount(1);
    data.mutable_dailyrecord()->set_logincount(1);
    // Event 7 is the one that already has a record. Answers about event 7 test replacing it,
    // answers about event 8 test adding or swapping in another.
    data.add_eventmissionrecords()->set_eventid(7);
    // One emote is held from the start, so a mission that adds type 11 must end with two.
    data.add_emotes()->set_type(3);
    world.session().Bind(login);
  }
};

// ---- builders ----

TEST_F(CardRequestsTest, BuildersFillTheirMessageAndGoOutBlockingUnderTheirType) {
  // The expected messages are filled by hand, field by field, so a builder that mixes up its
  // arguments, such as the added and the removed card, gives different bytes.
  GameClient& client = GameClient::Instance();
  Protocol::OpenLootBoxReq premium;
  premium.set_type(Protocol::Premium10WithPay);
  Protocol::UpgradeCardReq upgrade;
  upgrade.set_carid("c1");
  Protocol::SwapCardReq swap;
  swap.set_slot(2);
  swap.set_addid("c2");
  swap.set_removeid("c1");
  Protocol::ChangeMainDeckReq mainDeck;
  mainDeck.set_slot(3);
  Protocol::SetPreferredCardsReq preferred;
  for (int type : {7, 5, 9}) preferred.add_cards(type);
  Protocol::CompleteDailyMissionReq daily;
  daily.set_id(4);
  Protocol::CompleteNormalMissionReq normal;
  normal.set_id(5);
  // Only the mission id is set. The matching call passes 0 as its first argument, and a zero is
  // not written to the bytes.
  Protocol::CompleteEventMissionReq eventMission;
  eventMission.set_missionid(6);

  // The builder is kept as a function so that the request is made inside the loop, next to its
  // checks.
  struct Case {
    std::function<std::shared_ptr<IGameRequest>()> build;
    EventType type;
    std::string bytes;
  };
  const Case cases[] = {
      {[&] { return client.OpenLootBox(Protocol::Premium10WithPay); }, EventType::OpenLootBoxReq, Bytes(premium)},
      // Defaults are not written, yet the request still has its (empty) bytes.
      {[&] { return client.OpenLootBox(Protocol::Normal1WithPay); }, EventType::OpenLootBoxReq, ""},
      {[&] { return client.UpgradeCard("c1"); }, EventType::UpgradeCardReq, Bytes(upgrade)},
      {[&] { return client.SwapCard(2, "c2", "c1"); }, EventType::SwapCardReq, Bytes(swap)},
      {[&] { return client.ChangeMainDeck(3); }, EventType::ChangeMainDeckReq, Bytes(mainDeck)},
      {[&] { return client.ChangeMainDeck(0); }, EventType::ChangeMainDeckReq, ""},
      {[&] {
         return client.SetPreferredCards({7, 5, 9});
       },
       EventType::SetPreferredCards, Bytes(preferred)},
      {[&] { return client.SetPreferredCards({}); }, EventType::SetPreferredCards, ""},
      {[&] { return client.CompleteDailyMission(4); }, EventType::CompleteDailyMission, Bytes(daily)},
      {[&] { return client.CompleteNormalMission(5); }, EventType::CompleteNormalMission, Bytes(normal)},
      {[&] { return client.CompleteEventMission(0, 6); }, EventType::CompleteEventMission, Bytes(eventMission)},
  };
  for (const Case& c : cases) {
    const std::shared_ptr<IGameRequest> request = c.build();
    SCOPED_TRACE(EventTypeExtensions::Name(c.type));
    // Stops the test on a null request, since the checks below dereference it.
    ASSERT_TRUE(request);
    EXPECT_EQ(request->Type(), c.type);
    EXPECT_FALSE(request->IsNonBlock());
    // Tells an empty message from a request without a payload: both would look like no bytes, but
    // the first must still hold a value.
    ASSERT_TRUE(request->data.has_value());
    // Copies by iterator range, so zero bytes inside the payload are compared too and do not end
    // the string.
    EXPECT_EQ(std::string(request->data->begin(), request->data->end()), c.bytes);
  }
  EXPECT_EQ(Bytes(preferred).substr(0, 2), std::string("\x0A\x0C", 2)) << "types go packed, in the caller's order";
}

// ---- loot boxes ----

TEST_F(CardRequestsTest, ALootBoxStoresEverythingBeforeItsEventAndPresentsOnlyTypesThePlayerLacked) {
  Protocol::OpenLootBoxRes response;
  response.set_type(Protocol::Premium1WithAd);
  // Gold equals what the player holds, so no goldChanged is expected. Crystal goes from 500 to
  // 200, a change of -300, and coin from 20 to 25, a change of 5.
  response.set_gold(1000);
  response.set_crystal(200);
  response.set_coin(25);
  AddCard(*response.mutable_updatedcards(), "c1", 1, 2);   // owned type: not new
  AddCard(*response.mutable_updatedcards(), "c9a", 9, 1);  // two of a type the player lacked: both new
  AddCard(*response.mutable_updatedcards(), "c9b", 9, 1);
  // Two rewards and two new cards: these are the last two numbers in the expected "lootbox 21 2
  // 2".
  AddReward(*response.mutable_rewards(), GameResourceCategory::Card, 9);
  AddReward(*response.mutable_rewards(), GameResourceCategory::Gold, 0);
  response.set_normallootboxadviewcount(2);
  response.set_lastnormallootboxadresettime(5'000'000'000LL);
  response.set_premiumlootboxadviewcount(3);
  response.set_lastpremiumlootboxadresettime(6'000'000'000LL);
  // The two open counts of the total record also become analytics properties, so 14 and 3 are
  // looked for again there.
  response.mutable_totalrecord()->set_premiumlootboxopencount(14);
  response.mutable_totalrecord()->set_normallootboxopencount(3);
  response.mutable_dailyrecord()->set_premiumlootboxopencount(1);
  // The player holds event 7. Sending only event 8 shows whether the list is replaced or merged: a
  // merge would leave two entries.
  response.add_eventmissionrecords()->set_eventid(8);

  // The screen redraws on the event from what the session holds by then.
  std::vector<int> seenByListener;
  // Reads the session while the event is being raised. Checking the same values after the answer
  // would not show whether they were stored before or after the event. If the event never came,
  // the vector would stay empty and the comparison would fail.
  events.Add(EventBus::Instance().lootBoxOpened.Subscribe([&](const Protocol::OpenLootBoxRes&) {
    seenByListener = {session().Crystal(), session().PremiumLootBoxAdViewCount(),
                      session().TotalRecord().premiumLootBoxOpenCount, static_cast<int>(session().Cards()->size())};
    EXPECT_TRUE(ui.shown.empty()) << "the popup opens after the event";
  }));

  // The request's own message is left empty: all expected results come from the answer.
  GameRequest::OpenLootBox request{Protocol::OpenLootBoxReq()};
  RequestPipeline::OnAck(request, OkAck(response));

  // Amounts come first, then the records, then the cards in the order of the answer, and the loot
  // box event last, once everything it describes is stored.
  EXPECT_EQ(journal, (Strings{"crystalChanged -300", "coinChanged 5", "recordChanged", "cardUpdated c1",
                              "cardUpdated c9a", "cardUpdated c9b", "lootBoxOpened"}));
  EXPECT_EQ(seenByListener, (std::vector<int>{200, 3, 14, 4}));
  // c1 is updated but not counted as new, because the player already has a card of type 1. Both
  // cards of type 9 count: newness is judged against the cards held before the answer, so c9a does
  // not make c9b an owned type.
  EXPECT_EQ(ui.shown, Strings{"lootbox 21 2 2"});
  EXPECT_EQ(Ids(ui.lootBoxNewCards), (Strings{"c9a", "c9b"}));
  // Coin rose by 5 as well, yet the crystal spending is the sole analytics event expected here.
  EXPECT_EQ(analytics->Events(), (std::vector<RecordedEvent>{{"dec_crystal", {{"open-lootbox", std::int64_t{-300}}}}}));
  EXPECT_EQ(analytics->UserProperty("Property_PremiumLootBox"), "14");
  EXPECT_EQ(analytics->UserProperty("Property_NormalLootBox"), "3");
  // Two cards held plus two new ones make 4; c1 is replaced and not counted twice.
  EXPECT_EQ(analytics->UserProperty("Property_TotalCards"), "4");

  // Each updated card once, at the end, in answer order.
  EXPECT_EQ(Ids(*session().Cards()), (Strings{"c2", "c1", "c9a", "c9b"}));
  EXPECT_EQ(session().FindCard("c1").level, 2);
  EXPECT_EQ(session().NormalLootBoxAdViewCount(), 2);
  EXPECT_EQ(session().LastNormalLootBoxAdResetTime(), 5'000'000'000LL);
  EXPECT_EQ(session().LastPremiumLootBoxAdResetTime(), 6'000'000'000LL);
  EXPECT_EQ(session().DailyRecord().premiumLootBoxOpenCount, 1);
  ASSERT_EQ(session().GetContext().eventMissions->size(), 1u);
  EXPECT_EQ(session().GetContext().eventMissions->front().eventId, 8) << "the answer's list replaces the held one";
}

// ---- card upgrade ----

TEST_F(CardRequestsTest, AnUpgradePaysGoldStoresTheCardAndRecordsThenAnnouncesTheUpgrade) {
  Protocol::UpgradeCardRes response;
  // The player holds 1000 gold, so the new total of 900 must come out as a change of -100 in both
  // the journal and the analytics.
  response.set_gold(900);
  Protocol::Card& card = *response.mutable_card();
  card.set_id("c1");
  card.set_type(1);
  card.set_level(2);
  response.mutable_totalrecord()->set_levelupcount(1);
  response.mutable_dailyrecord()->set_levelupcount(1);

  GameRequest::UpgradeCard request{Protocol::UpgradeCardReq()};
  RequestPipeline::OnAck(request, OkAck(response));

  // The card is stored before the records here, the reverse of the loot box answer. cardUpgraded
  // comes last and carries the new level, so its listeners find the card and the counts already
  // updated.
  EXPECT_EQ(journal, (Strings{"goldChanged -100", "cardUpdated c1", "recordChanged", "cardUpgraded c1 level 2"}));
  EXPECT_EQ(analytics->Events(), (std::vector<RecordedEvent>{{"dec_gold", {{"upgrade-card", std::int64_t{-100}}}}}));
  // An updated card is taken out and put back at the end, so c1 now follows c2.
  EXPECT_EQ(Ids(*session().Cards()), (Strings{"c2", "c1"}));
  EXPECT_EQ(session().TotalRecord().levelUpCount, 1);
  // The login gave the player a record of event 7. This answer has no event records, and that
  // clears the held list instead of leaving it alone.
  EXPECT_TRUE(session().GetContext().eventMissions->empty()) << "an absent list is an empty one";
  EXPECT_TRUE(ui.shown.empty());
}

// ---- decks and preferred cards ----

TEST_F(CardRequestsTest, DeckAnswersTakeTheServersValues) {
  Protocol::SwapCardRes swap;
  swap.mutable_deck()->set_slot(2);
  swap.mutable_deck()->add_cards("c2");
  // The player owns no c9. The deck is stored as the answer gives it, without being matched
  // against the player's cards.
  swap.mutable_deck()->add_cards("c9");
  swap.set_addid("c9");
  GameRequest::SwapCard swapRequest{Protocol::SwapCardReq()};
  RequestPipeline::OnAck(swapRequest, OkAck(swap));

  // The main deck the server holds, also when it is the one already held.
  Protocol::ChangeMainDeckRes mainDeck;
  mainDeck.set_slot(1);
  GameRequest::ChangeMainDeck mainDeckRequest{Protocol::ChangeMainDeckReq()};
  RequestPipeline::OnAck(mainDeckRequest, OkAck(mainDeck));

  // mainDeckChanged carries the slot itself, not a difference, and is raised although slot 1 was
  // the main deck before.
  EXPECT_EQ(journal, (Strings{"deckChanged 2 +c9", "mainDeckChanged 1"}));
  const auto& decks = *session().GetContext().decks;
  ASSERT_EQ(decks.size(), 3u);
  // The login put slot 3 last. Finding slot 2 there, with still three decks in all, shows that the
  // old deck was removed and the new one appended.
  EXPECT_EQ(decks.back().slot, 2) << "exactly one deck of the slot, the answer's, at the end";
  EXPECT_EQ(decks.back().cards.Items(), (Strings{"c2", "c9"}));
  EXPECT_EQ(session().MainDeck(), 1);

  Protocol::SetPreferredCardsRes preferred;
  for (int type : {5, 7}) preferred.add_cards(type);
  GameRequest::SetPreferredCards preferredRequest{Protocol::SetPreferredCardsReq()};
  RequestPipeline::OnAck(preferredRequest, OkAck(preferred));
  EXPECT_EQ(session().PreferredCards().Items(), (std::vector<int>{5, 7}));
  // The same request object takes a second answer. The list goes from 5 and 7 to nothing, so an
  // answer replaces the preferred cards and never adds to them.
  RequestPipeline::OnAck(preferredRequest, OkAck(Protocol::SetPreferredCardsRes()));
  EXPECT_TRUE(session().PreferredCards().empty()) << "an empty answer empties the list";
  EXPECT_TRUE(ui.shown.empty());
}

// ---- missions ----

template <class Response>
Response MissionAnswer(int rewards) {
  // Leaves out the mission record on purpose: callers add the one their case needs, and the
  // refusal test uses the answer as it is. Against the bound player, gold stays at 1000, crystal
  // rises by 30 and coin falls by 5. c1 is of an owned type, c9 of a new one.
  Response response;
  response.set_gold(1000);
  response.set_crystal(530);
  response.set_coin(15);
  AddCard(*response.mutable_updatedcards(), "c1", 1, 2);
  AddCard(*response.mutable_updatedcards(), "c9", 9, 1);
  // The rewards affect the popup, not the amounts. Two rewards of 10 points make 20, yet crystal
  // still changes by 30, because the change comes from the total set above.
  for (int i = 0; i < rewards; ++i) AddReward(*response.mutable_rewards(), GameResourceCategory::Crystal, 0);
  response.add_addedemotes()->set_type(11);
  return response;
}

TEST_F(CardRequestsTest, AMissionClaimAppliesTotalsRecordCardsAndEmotesThenShowsItsRewards) {
  // The cases share one answer shape, so a case lists just what differs: the journal entry of its
  // record, its analytics tag and its popup. An empty popup list means that none may open.
  struct Case {
    std::string name;
    std::function<void()> claim;
    std::string recordEvent;
    std::string tag;
    Strings shown;
  };
  const Case cases[] = {
      {"daily",
       [] {
         auto response = MissionAnswer<Protocol::CompleteDailyMissionRes>(2);
         response.mutable_missionrecord()->set_id(4);
         Answer<GameRequest::CompleteDailyMission>(response);
       },
       "dailyMissionRecordAdded 4",
       "complete-dailymission",
       {"reward 0 2 1"}},
      {"normal",
       [] {
         auto response = MissionAnswer<Protocol::CompleteNormalMissionRes>(1);
         response.mutable_missionrecord()->set_id(5);
         Answer<GameRequest::CompleteNormalMission>(response);
       },
       "normalMissionRecordAdded 5",
       "complete-normal-mission",
       {"reward 0 1 1"}},
      // An event that has a record gets it replaced...
      {"event with a record",
       [] {
         auto response = MissionAnswer<Protocol::CompleteEventMissionRes>(1);
         response.mutable_missionrecord()->set_eventid(7);
         response.mutable_missionrecord()->add_completedmissionids(6);
         Answer<GameRequest::CompleteEventMission>(response);
       },
       "eventMissionRecordUpdated 7",
       "complete-event-mission",
       {"reward 0 1 1"}},
      // ...one that has none gets one; with nothing granted no popup opens, new card or not.
      {"event without one, nothing granted",
       [] {
         auto response = MissionAnswer<Protocol::CompleteEventMissionRes>(0);
         response.mutable_missionrecord()->set_eventid(8);
         Answer<GameRequest::CompleteEventMission>(response);
       },
       "eventMissionRecordUpdated 8",
       "complete-event-mission",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts crystal back to 500 and coin to 20, so the same answer gives +30 and -5 in every case.
    // The emotes and event records are reset as well.
    BindPlayer();
    journal.clear();
    ui.shown.clear();
    analytics->Clear();

    c.claim();

    // The mission record is stored after the amounts and before the cards. Gold has no entry since
    // its total did not move.
    EXPECT_EQ(journal,
              (Strings{"crystalChanged 30", "coinChanged -5", c.recordEvent, "cardUpdated c1", "cardUpdated c9"}));
    EXPECT_EQ(analytics->Events(), (std::vector<RecordedEvent>{{"inc_crystal", {{c.tag, std::int64_t{30}}}}}));
    EXPECT_EQ(ui.shown, c.shown);
    // The recorded new cards are not reset between cases. When no popup opens they may still be
    // those of the case before, so they are checked only after a popup.
    if (!c.shown.empty()) {
      EXPECT_EQ(Ids(ui.rewardNewCards), Strings{"c9"});
    }
    EXPECT_EQ(Ids(*session().Cards()), (Strings{"c2", "c1", "c9"}));
    ASSERT_EQ(session().Emotes()->size(), 2u);
    EXPECT_EQ(session().Emotes()->back().type, 11);
  }
  // Still the player of the last case, which added event 8 to the event 7 from the login.
  EXPECT_EQ(session().GetContext().eventMissions->size(), 2u);
  BindPlayer();
  // The loop sees only that the event for 7 was raised. This run checks the stored result: one
  // record, not two, and it now holds completed mission 6. The lambda is called on the spot to
  // build the answer.
  Answer<GameRequest::CompleteEventMission>([] {
    auto response = MissionAnswer<Protocol::CompleteEventMissionRes>(1);
    response.mutable_missionrecord()->set_eventid(7);
    response.mutable_missionrecord()->add_completedmissionids(6);
    return response;
  }());
  ASSERT_EQ(session().GetContext().eventMissions->size(), 1u);
  EXPECT_EQ(session().GetContext().eventMissions->front().completedMissionIds.Items(), std::vector<int>{6});
}

// ---- refused answers ----

TEST_F(CardRequestsTest, AnAnswerWithoutARecordItNeedsIsReportedAndChangesNothing) {
  struct Case {
    // The path of the missing record, which must appear in the reported error so that the report
    // says what was lacking.
    std::string field;
    std::function<void()> answer;
  };
  const Case cases[] = {
      {"OpenLootBoxRes.totalRecord",
       [] {
         Protocol::OpenLootBoxRes response;
         // A gold total of 1 is far from the 1000 held, so an answer applied in part before the
         // refusal would show in the gold check.
         response.set_gold(1);
         // Asking for the mutable record marks it as present even with nothing set in it, so the
         // total record is the one that is lacking.
         response.mutable_dailyrecord();
         AddCard(*response.mutable_updatedcards(), "c9", 9, 1);
         Answer<GameRequest::OpenLootBox>(response);
       }},
      {"OpenLootBoxRes.dailyRecord",
       [] {
         Protocol::OpenLootBoxRes response;
         response.set_gold(1);
         response.mutable_totalrecord();
         Answer<GameRequest::OpenLootBox>(response);
       }},
      {"UpgradeCardRes.card",
       [] {
         Protocol::UpgradeCardRes response;
         response.set_gold(1);
         response.mutable_totalrecord();
         response.mutable_dailyrecord();
         Answer<GameRequest::UpgradeCard>(response);
       }},
      {"UpgradeCardRes.dailyRecord",
       [] {
         Protocol::UpgradeCardRes response;
         response.set_gold(1);
         response.mutable_card()->set_id("c1");
         response.mutable_totalrecord();
         Answer<GameRequest::UpgradeCard>(response);
       }},
      {"SwapCardRes.deck",
       [] {
         Protocol::SwapCardRes response;
         response.set_addid("c2");
         Answer<GameRequest::SwapCard>(response);
       }},
      {"CompleteDailyMissionRes.missionRecord",
       [] { Answer<GameRequest::CompleteDailyMission>(MissionAnswer<Protocol::CompleteDailyMissionRes>(1)); }},
      {"CompleteNormalMissionRes.missionRecord",
       [] { Answer<GameRequest::CompleteNormalMission>(MissionAnswer<Protocol::CompleteNormalMissionRes>(1)); }},
      {"CompleteEventMissionRes.missionRecord",
       [] { Answer<GameRequest::CompleteEventMission>(MissionAnswer<Protocol::CompleteEventMissionRes>(1)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // Gives each case an untouched player. The journal is not cleared here: binding raises
    // nothing, so it has to stay empty through all the cases.
    BindPlayer();
    ui.shown.clear();

    c.answer();

    // Makes sure there is exactly one report before it is indexed below.
    ASSERT_EQ(ui.shown.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(ui.shown[0].rfind("error [", 0), 0u) << ui.shown[0];
    EXPECT_NE(ui.shown[0].find(c.field), std::string::npos) << ui.shown[0];
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(analytics->Events().empty());
    EXPECT_EQ(session().Gold(), 1000);
    // The order matters too: an update of c1, even one changing no field, would have moved it
    // behind c2.
    EXPECT_EQ(Ids(*session().Cards()), (Strings{"c1", "c2"}));
  }
}

TEST_F(CardRequestsTest, AnErrorAnswerShowsItsToastAndChangesNothing) {
  // Instantiates the same delivery for all eight request types, so each of them must leave the
  // error to the shared handling.
  const std::function<void(const PacketReader&)> deliveries[] = {
      Deliver<GameRequest::OpenLootBox>,
      Deliver<GameRequest::UpgradeCard>,
      Deliver<GameRequest::SwapCard>,
      Deliver<GameRequest::ChangeMainDeck>,
      Deliver<GameRequest::SetPreferredCards>,
      Deliver<GameRequest::CompleteDailyMission>,
      Deliver<GameRequest::CompleteNormalMission>,
      Deliver<GameRequest::CompleteEventMission>,
  };
  // The player is not bound again between deliveries. Nothing may change, so a change made by one
  // of them would remain and fail the checks after the loop.
  for (const auto& deliver : deliveries) {
    ui.shown.clear();
    deliver(ErrorAck(Protocol::GoldNotEnough, "ctx"));
    // The code and its context give the same alert for every request type. It differs from the
    // "error [" report of an answer that lacks a record.
    EXPECT_EQ(ui.shown, Strings{"alert ERROR_GoldNotEnough [ctx]"});
  }
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(analytics->Events().empty());
  EXPECT_EQ(session().Gold(), 1000);
  EXPECT_EQ(session().MainDeck(), 1);
}

}  // namespace
