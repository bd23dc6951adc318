/*
 * Checks the player's session as a store of state that is filled from a login response, changed
 * through setters and list operations, and observed through the events it raises. Tests that need
 * a player bind a canned response first, then compare the stored data, the event payloads and the
 * answers for missing entries. Limits and missions come from balance data that is edited and then
 * loaded, and time comes from a manual clock, so expected numbers can be worked out by hand. The
 * credential store is static, so a test that installs one has to take it away again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/balance/MissionBalanceData.h"
#include "foundation/events/EventBus.h"
#include "net/ProtoBufConverter.h"
#include "net/Session.h"
#include "net/support/RecordingCredentialStore.h"
#include "net/support/SessionWorld.h"
#include "protocol.pb.h"

namespace {

using IntEventField = IntEvent EventBus::*;

// Every integer event a setter may raise, so a test sees any of them fire.
const std::vector<std::pair<IntEventField, std::string>> WatchedIntEvents = {
    {&EventBus::goldChanged, "goldChanged"},
    {&EventBus::coinChanged, "coinChanged"},
    {&EventBus::crystalChanged, "crystalChanged"},
    {&EventBus::mainDeckChanged, "mainDeckChanged"},
    {&EventBus::myRankChanged, "myRankChanged"},
    {&EventBus::myLpChanged, "myLpChanged"},
    {&EventBus::unreadMailsChanged, "unreadMailsChanged"},
    {&EventBus::specialShopAdViewCountChanged, "specialShopAdViewCountChanged"},
};

struct RaisedInt {
  std::string event;
  int payload;
  bool operator==(const RaisedInt&) const = default;
};

// GoogleTest finds this through argument-dependent lookup and prints a failed comparison as
// `goldChanged(-30)` instead of raw bytes.
void PrintTo(const RaisedInt& raised, std::ostream* out) { *out << raised.event << "(" << raised.payload << ")"; }

class IntEventLog {
 public:
  IntEventLog() {
    for (const auto& [field, name] : WatchedIntEvents) {
      // The parentheses are needed because a member call binds tighter than `.*`. The lambda owns
      // a copy of the name but captures `this`, so a log has to stay where it was built.
      _subscriptions.Add((EventBus::Instance().*field).Subscribe([this, name = name](int value) {
        raised.push_back({name, value});
      }));
    }
  }
  std::vector<RaisedInt> raised;

 private:
  // Declared after `raised`, so it is destroyed first and the list outlives the subscriptions that
  // write to it.
  EventSubscriptions _subscriptions;
};

// The player the tests below count on: three cards, two of them of type 101, with c-3 left out of
// deck 0, and one entry in each of the other lists filled here. There is no account bind; tests
// that need one use AddBind.
Protocol::LoginRes LoginResponse() {
  Protocol::LoginRes response;
  response.set_servername("Alpha");
  auto& data = *response.mutable_logindata();
  auto& user = *data.mutable_user();
  user.set_id("u-1");
  user.set_name("Ann");
  user.set_gold(500);
  data.mutable_totalrecord()->set_logincount(3);
  data.mutable_dailyrecord()->set_logincount(1);
  for (auto [id, type] : {std::pair{"c-1", 101}, {"c-2", 102}, {"c-3", 101}}) {
    auto& card = *data.add_cards();
    card.set_id(id);
    card.set_type(type);
  }
  auto& deck = *data.add_decks();
  deck.set_slot(0);
  deck.add_cards("c-1");
  deck.add_cards("c-2");
  data.add_seasons()->set_season(4);
  data.add_normalmissionrecords()->set_id(11);
  data.add_dailymissionrecords()->set_id(21);
  data.add_eventmissionrecords()->set_eventid(7);
  data.add_emotes()->set_type(5);
  auto& product = *data.add_shopproducts();
  product.set_productid("p-1");
  product.set_purchasecount(2);
  return response;
}

// Appends, so call order decides which bind is first, and that is the one whose credentials get
// stored. The token is derived from the id: `first` gives `token-first`.
Protocol::AccountBind& AddBind(Protocol::LoginRes& response, AuthType type, const std::string& id) {
  auto& bind = *response.mutable_logindata()->add_accountbinds();
  bind.set_authtype(static_cast<int>(type));
  bind.set_authid(id);
  bind.set_authtoken("token-" + id);
  return bind;
}

class SessionTest : public ::testing::Test {
 protected:
  Session& session() { return world.session(); }
  // Binds anew on each call, which discards what an earlier bind or setter left behind.
  Session& Bound() {
    session().Bind(LoginResponse());
    return session();
  }

  SessionWorld world;
};

// ---- setters ----

struct SetterCase {
  const char* name;
  std::function<void(Session&, int)> set;
  const char* event;  // null: a plain setter
  bool raisesDifference;  // else: always raises the new value
};

TEST_F(SessionTest, SettersRaiseTheirEventsOnChangeOrAlways) {
  const std::vector<SetterCase> cases = {
      {"Gold", [](Session& s, int v) { s.SetGold(v); }, "goldChanged", true},
      {"Coin", [](Session& s, int v) { s.SetCoin(v); }, "coinChanged", true},
      {"Crystal", [](Session& s, int v) { s.SetCrystal(v); }, "crystalChanged", true},
      {"MainDeck", [](Session& s, int v) { s.SetMainDeck(v); }, "mainDeckChanged", false},
      {"Rank", [](Session& s, int v) { s.SetRank(v); }, "myRankChanged", false},
      {"Lp", [](Session& s, int v) { s.SetLp(v); }, "myLpChanged", false},
      {"UnreadMails", [](Session& s, int v) { s.SetUnreadMails(v); }, "unreadMailsChanged", false},
      {"SpecialShopRefreshAdViewCount", [](Session& s, int v) { s.SetSpecialShopRefreshAdViewCount(v); },
       "specialShopAdViewCountChanged", false},
      {"Avatar", [](Session& s, int v) { s.SetAvatar(v); }, nullptr, false},
      {"Season", [](Session& s, int v) { s.SetSeason(v); }, nullptr, false},
      {"CoopPlayCount", [](Session& s, int v) { s.SetCoopPlayCount(v); }, nullptr, false},
      {"HighestTier", [](Session& s, int v) { s.SetHighestTier(v); }, nullptr, false},
      {"RankPercentile", [](Session& s, int v) { s.SetRankPercentile(v); }, nullptr, false},
  };
  for (const SetterCase& c : cases) {
    SCOPED_TRACE(c.name);
    session().Reset();
    // Set before the log exists, so this change goes unrecorded and the next 100 is a repeat of
    // the stored value.
    c.set(session(), 100);
    IntEventLog log;
    c.set(session(), 100);
    c.set(session(), 70);
    c.set(session(), -5);  // stored unchecked
    std::vector<RaisedInt> expected;
    // From 100 the repeat is silent, 70 gives -30 and -5 gives -75. The other kind of setter
    // raises the value itself, the repeat included: 100, 70, -5. A plain setter leaves the
    // expectation empty.
    if (c.event && c.raisesDifference) expected = {{c.event, -30}, {c.event, -75}};
    if (c.event && !c.raisesDifference) expected = {{c.event, 100}, {c.event, 70}, {c.event, -5}};
    EXPECT_EQ(log.raised, expected);
  }
}

TEST_F(SessionTest, EventsAreRaisedAfterTheValueIsStored) {
  int seen = 0;
  // The listener reads the session instead of its payload. If the event came before the store, it
  // would still see the old gold.
  auto subscription = EventBus::Instance().goldChanged.Subscribe([&](int) { seen = session().Gold(); });
  session().SetGold(40);
  EXPECT_EQ(seen, 40);
}

// A remainder is the limit minus the views: coin 3 - 5 = -2, normal 5 - 1 = 4, premium 1 - 1 = 0,
// coop 2 - 0 = 2, special shop 4 - 6 = -2. Nothing clamps at zero, so a caller has to read a
// negative result as none left.
TEST_F(SessionTest, RemainingAdViewsFollowTheBalanceLimitsAndGoNegative) {
  world.balance->ad.dailyCoinChargeViewCount = 3;
  world.balance->ad.dailyNormalLootBoxViewCount = 5;
  world.balance->ad.dailyPremiumLootBoxViewCount = 1;
  world.balance->ad.dailyCoopPlayChargeViewCount = 2;
  world.balance->ad.dailySpecialShopViewCount = 4;
  world.LoadBalance();
  Session& s = session();
  s.SetCoinChargeAdViewCount(5);
  s.SetNormalLootBoxAdViewCount(1);
  s.SetPremiumLootBoxAdViewCount(1);
  s.SetCoopPlayAdViewCount(0);
  s.SetSpecialShopRefreshAdViewCount(6);
  EXPECT_EQ(s.RemainedCoinChargeAdViewCount(), -2);
  EXPECT_EQ(s.RemainedNormalLootBoxAdViewCount(), 4);
  EXPECT_EQ(s.RemainedPremiumLootBoxAdViewCount(), 0);
  EXPECT_EQ(s.RemainedCoopPlayAdViewCount(), 2);
  EXPECT_EQ(s.RemainedSpecialShopRefreshAdViewCount(), -2);
}

// ---- bind ----

TEST_F(SessionTest, BindFillsAFreshContextFromTheLoginResponse) {
  // Leftovers of an earlier session. Bind must wipe them, as the zero and empty checks at the end
  // show.
  session().SetUnreadMails(9);
  session().SetNotices(std::make_shared<std::vector<std::string>>(std::vector<std::string>{"old"}));
  session().SyncTick(5);
  session().SetRank(3);
  // Created after the setters, so an event in it could only come from Bind.
  IntEventLog log;
  Session& s = Bound();

  EXPECT_TRUE(log.raised.empty());
  EXPECT_TRUE(s.IsBinded());
  EXPECT_EQ(s.ServerName(), "Alpha");
  EXPECT_EQ(s.UserId(), "u-1");
  EXPECT_EQ(s.UserName(), "Ann");
  EXPECT_EQ(s.Gold(), 500);
  ASSERT_TRUE(s.Cards());
  ASSERT_EQ(s.Cards()->size(), 3u);
  EXPECT_EQ((*s.Cards())[2]._id, "c-3");
  EXPECT_EQ(s.GetDeck(0).cards.Items(), (std::vector<std::string>{"c-1", "c-2"}));
  EXPECT_EQ(s.FindSeasonRecord(4).season, 4);
  EXPECT_TRUE(s.IsCompletedMission(MissionCategory::Normal, 11, 0));
  EXPECT_TRUE(s.IsCompletedMission(MissionCategory::Daily, 21, 0));
  EXPECT_EQ(s.GetContext().eventMissions->at(0).eventId, 7);
  EXPECT_EQ(s.TotalRecord().loginCount, 3);
  EXPECT_EQ(s.DailyRecord().loginCount, 1);
  ASSERT_TRUE(s.Emotes());
  EXPECT_EQ(s.Emotes()->at(0).type, 5);
  EXPECT_EQ(s.GetShopProductPurchaseCount("p-1"), 2);
  // The list exists although the response had no binds. Absent and empty are different states
  // here: a lookup on an absent list throws.
  ASSERT_TRUE(s.GetContext().accountBinds);
  EXPECT_TRUE(s.GetContext().accountBinds->empty());

  // What the login handler and the main view fill later starts empty.
  EXPECT_EQ(s.Rank(), 0);
  EXPECT_EQ(s.RankPercentile(), 0);
  EXPECT_EQ(s.Lobby(), "");
  EXPECT_EQ(s.UnreadMails(), 0);
  EXPECT_EQ(s.Notices(), nullptr);
  EXPECT_EQ(s.GetContext().serverTick, 0);
  EXPECT_EQ(s.GetContext().syncedTick, 0);
}

TEST_F(SessionTest, BindWithoutARequiredRecordFailsNamingItAndLeavesNothingBound) {
  const std::vector<std::pair<std::string, std::function<void(Protocol::LoginRes&)>>> cases = {
      {"LoginRes.loginData", [](Protocol::LoginRes& r) { r.clear_logindata(); }},
      {"UserLoginData.user", [](Protocol::LoginRes& r) { r.mutable_logindata()->clear_user(); }},
      {"UserLoginData.totalRecord", [](Protocol::LoginRes& r) { r.mutable_logindata()->clear_totalrecord(); }},
      {"UserLoginData.dailyRecord", [](Protocol::LoginRes& r) { r.mutable_logindata()->clear_dailyrecord(); }},
  };
  for (const auto& [field, strip] : cases) {
    SCOPED_TRACE(field);
    // A good bind comes first, so the checks after the failure prove that the old player is gone,
    // not merely that nothing new was stored.
    Bound();
    Protocol::LoginRes response = LoginResponse();
    strip(response);
    try {
      session().Bind(response);
      // Reached only when Bind did not throw, in which case the checks in the handler would be
      // skipped unnoticed.
      ADD_FAILURE() << "Bind succeeded";
    } catch (const MissingRecordError& error) {
      EXPECT_EQ(error.Field(), field);
      EXPECT_NE(std::string(error.what()).find(field), std::string::npos);
    }
    EXPECT_FALSE(session().IsBinded());
    EXPECT_EQ(session().Cards(), nullptr);
  }
}

TEST_F(SessionTest, BindStoresTheFirstBindsCredentialsWithTheLinkedProvider) {
  struct Case {
    const char* name;
    AuthType firstType;
    std::set<FirebaseAuthProvider> linked;
    FirebaseAuthProvider expected;
  };
  // Google is preferred when both are linked, Apple comes next, and with neither the provider is
  // Anonymously. A guest bind stays Anonymously even with Google linked.
  const std::vector<Case> cases = {
      {"firebase, Google linked", AuthType::Firebase, {FirebaseAuthProvider::Google, FirebaseAuthProvider::Apple},
       FirebaseAuthProvider::Google},
      {"firebase, Apple linked", AuthType::Firebase, {FirebaseAuthProvider::Apple}, FirebaseAuthProvider::Apple},
      {"firebase, nothing linked", AuthType::Firebase, {}, FirebaseAuthProvider::Anonymously},
      {"guest, Google linked", AuthType::Guest, {FirebaseAuthProvider::Google}, FirebaseAuthProvider::Anonymously},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = std::make_shared<RecordingCredentialStore>();
    store->linked = c.linked;
    Session::SetCredentialStore(store);
    Protocol::LoginRes response = LoginResponse();
    AddBind(response, c.firstType, "first");
    AddBind(response, AuthType::Id, "second");
    session().Bind(response);
    EXPECT_EQ(store->saved, (std::vector<RecordingCredentialStore::Saved>{
                                {c.firstType, "first", "token-first", c.expected}}));
  }
  // The store is static and would otherwise stay in place for later tests.
  Session::SetCredentialStore(nullptr);
}

TEST_F(SessionTest, BindWithoutAccountBindsStoresNothing) {
  auto store = std::make_shared<RecordingCredentialStore>();
  Session::SetCredentialStore(store);
  Bound();
  EXPECT_TRUE(store->saved.empty());
  Session::SetCredentialStore(nullptr);
}

TEST_F(SessionTest, AddAccountBindStoresTheFirstBindWithItsLinkedProvider) {
  auto store = std::make_shared<RecordingCredentialStore>();
  store->linked = {FirebaseAuthProvider::Google};
  Protocol::LoginRes response = LoginResponse();
  AddBind(response, AuthType::Firebase, "first");
  session().Bind(response);
  // Installed only after Bind, so the save expected below comes from AddAccountBind and not from
  // the login.
  Session::SetCredentialStore(store);
  Core::AccountBind added;
  added.authType = static_cast<int>(AuthType::Id);
  added.authId = "typed";
  session().AddAccountBind(added);
  // Adding a bind saves the first one of the list, not the one just added: the typed id is found
  // in the session but not in the store.
  EXPECT_EQ(store->saved, (std::vector<RecordingCredentialStore::Saved>{
                              {AuthType::Firebase, "first", "token-first", FirebaseAuthProvider::Google}}));
  EXPECT_EQ(session().FindAccountBind(AuthType::Id)->authId, "typed");
  EXPECT_EQ(session().FindAccountBind(AuthType::Firebase)->authId, "first");
  EXPECT_FALSE(session().FindAccountBind(AuthType::Guest).has_value());
  Session::SetCredentialStore(nullptr);
}

TEST_F(SessionTest, TheSessionIsWhatTheLayersBelowReadAsSessionInfo) {
  // Compares addresses: code that knows only SessionInfo reads the same object, so a bind is
  // visible to it at once.
  EXPECT_EQ(&SessionInfo::Current(), &session());
  Bound();
  EXPECT_EQ(SessionInfo::Current().UserId(), "u-1");
}

TEST_F(SessionTest, ResetEmptiesEverythingAndRaisesNothing) {
  // Gold is non-zero before the log starts, so a Reset that went through the setter would show up
  // as `goldChanged(-10)`.
  Bound().SetGold(10);
  IntEventLog log;
  session().Reset();
  EXPECT_FALSE(session().IsBinded());
  EXPECT_EQ(session().Gold(), 0);
  EXPECT_EQ(session().Cards(), nullptr);
  EXPECT_TRUE(log.raised.empty());
}

// ---- lists ----

TEST_F(SessionTest, OnAnEmptyContextOnlyTheDefinedOperationsAnswer) {
  // No Bind has run here, so the lists are absent rather than empty. Questions about purchases,
  // completed missions and decks still have an answer; the lookups and updates further down need
  // their list and throw.
  Session& s = session();
  EXPECT_EQ(s.GetShopProductPurchaseCount("p"), 0);
  EXPECT_FALSE(s.IsCompletedMission(MissionCategory::Normal, 1, 0));
  EXPECT_FALSE(s.IsCompletedMission(MissionCategory::Event, 1, 1));
  EXPECT_EQ(s.GetDeck(2).slot, 2);
  ASSERT_TRUE(s.GetContext().decks);  // GetDeck made the list
  // The deck returned for slot 2 was made for the caller and not stored, so the new list is still
  // empty.
  EXPECT_TRUE(s.GetContext().decks->empty());

  EXPECT_THROW(s.FindCard("c"), std::logic_error);
  EXPECT_THROW(s.FindCardByType(1), std::logic_error);
  EXPECT_THROW(s.UpdateCards({}), std::logic_error);
  EXPECT_THROW(s.FindSeasonRecord(1), std::logic_error);
  EXPECT_THROW(s.AddNormalMissionRecord({}), std::logic_error);
  EXPECT_THROW(s.AddEmotes(std::make_shared<std::vector<Core::Emote>>()), std::logic_error);
  EXPECT_THROW(s.UpdateShopProduct({}), std::logic_error);
  EXPECT_THROW(s.FindAccountBind(AuthType::Guest), std::logic_error);
}

TEST_F(SessionTest, UpdateCardsReplacesByIdAndMovesTheEntryLast) {
  Session& s = Bound();
  std::vector<Core::Card> raised;
  auto subscription = EventBus::Instance().cardUpdated.Subscribe([&](const Core::Card& c) { raised.push_back(c); });
  Core::Card first{"c-1", "", 101, 2, 10};
  Core::Card second{"c-1", "", 101, 3, 0};
  Core::Card fresh{"c-9", "", 109, 1, 0};
  // Two versions of c-1 in one call: the later one wins, yet the event fires for both. The order
  // goes from c-1, c-2, c-3 to c-2, c-3, c-1, and c-9 is appended.
  s.UpdateCards({first, second, fresh});

  std::vector<std::string> ids;
  for (const auto& card : *s.Cards()) ids.push_back(card._id);
  EXPECT_EQ(ids, (std::vector<std::string>{"c-2", "c-3", "c-1", "c-9"}));
  EXPECT_EQ(s.FindCard("c-1"), second);
  EXPECT_EQ(raised, (std::vector<Core::Card>{first, second, fresh}));
}

TEST_F(SessionTest, EveryReplaceOrAppendMovesTheUpdatedEntryLast) {
  Session& s = Bound();
  // One counter tells the sources apart: a season or shop event adds 1 and an event mission adds
  // its id times 100, so ids 8 and 7 add 1500 and the total is 1504.
  int events = 0;
  EventSubscriptions subscriptions;
  subscriptions.Add(EventBus::Instance().seasonRecordChanged.Subscribe([&] { ++events; }));
  subscriptions.Add(EventBus::Instance().shopProductChanged.Subscribe([&] { ++events; }));
  subscriptions.Add(EventBus::Instance().eventMissionRecordUpdated.Subscribe([&](int id) { events += id * 100; }));

  Core::SeasonRecord season5;
  season5.season = 5;
  Core::SeasonRecord season4;
  season4.season = 4;
  season4.trophy = 80;
  // The login supplied season 4. Season 5 is appended, then the old season 4 is replaced by the
  // new one at the end, so the size is 2 and the back carries the new trophy count.
  s.UpdateSeasons({season5, season4});
  EXPECT_EQ(s.GetContext().seasons->back().trophy, 80);
  EXPECT_EQ(s.GetContext().seasons->size(), 2u);

  s.UpdateShopProduct({"", "p-2", 1});
  // The login gave p-1 a count of 2; the update sets it to 7 rather than adding to it.
  s.UpdateShopProduct({"", "p-1", 7});
  EXPECT_EQ(s.GetContext().shopProducts->back().productId, "p-1");
  EXPECT_EQ(s.GetShopProductPurchaseCount("p-1"), 7);
  EXPECT_EQ(s.GetContext().shopProducts->size(), 2u);

  Core::EventMissionRecord event8;
  event8.eventId = 8;
  Core::EventMissionRecord event7;
  event7.eventId = 7;
  event7.playCount = 4;
  s.UpdateEventMissionRecord(event8);
  s.UpdateEventMissionRecord(event7);
  EXPECT_EQ(s.GetContext().eventMissions->back().playCount, 4);
  EXPECT_EQ(s.GetContext().eventMissions->size(), 2u);

  Core::Deck deck1;
  deck1.slot = 1;
  Core::Deck deck0;
  deck0.slot = 0;
  deck0.cards = SharedList<std::string>({"c-3"});
  s.UpdateDeck(deck1);
  // Replaces the deck of slot 0 whole: c-3 is in, and c-1 from the login is out.
  s.UpdateDeck(deck0);
  EXPECT_EQ(s.GetContext().decks->back().slot, 0);
  EXPECT_TRUE(s.IsInDeck(0, "c-3"));
  EXPECT_FALSE(s.IsInDeck(0, "c-1"));

  EXPECT_EQ(events, 2 + 2 + 800 + 700);  // UpdateDeck raises nothing
}

TEST_F(SessionTest, LookupsOfWhatThePlayerLacks) {
  Session& s = Bound();
  // Card::Null stands for no match while the list exists; on an absent list the same lookup
  // throws.
  EXPECT_EQ(s.FindCardByType(999), Core::Card::Null);
  EXPECT_EQ(s.FindCardByType(101)._id, "c-1");  // the first of that type
  EXPECT_EQ(s.FindCard("nope"), Core::Card::Null);
  EXPECT_EQ(s.GetCard(1)._id, "c-2");
  EXPECT_THROW(s.GetCard(3), std::out_of_range);

  // A season without a record gives a blank one carrying this user's id, with a reward list that
  // is present but empty. It is not stored: the session still has one season.
  const Core::SeasonRecord fresh = s.FindSeasonRecord(9);
  EXPECT_EQ(fresh.userId, "u-1");
  EXPECT_EQ(fresh.season, 9);
  EXPECT_FALSE(fresh.rewardsReceived.IsAbsent());
  EXPECT_TRUE(fresh.rewardsReceived.empty());
  EXPECT_EQ(fresh.trophy, 0);
  EXPECT_EQ(s.GetContext().seasons->size(), 1u);
  s.SetSeason(4);
  EXPECT_EQ(s.GetCurrentSeasonRecord().season, 4);

  // The blank deck is not stored either. Unlike the blank season it carries no user id, but its
  // card list is present, so it can be searched like any other.
  const Core::Deck none = s.GetDeck(3);
  EXPECT_EQ(none.slot, 3);
  EXPECT_TRUE(none.userId.empty());
  EXPECT_FALSE(none.cards.IsAbsent());
  EXPECT_EQ(s.GetContext().decks->size(), 1u);
  EXPECT_FALSE(s.IsInDeck(3, "c-1"));
}

TEST_F(SessionTest, AddOperationsAppendAndRaise) {
  Session& s = Bound();
  std::vector<RaisedInt> raised;
  EventSubscriptions subscriptions;
  subscriptions.Add(EventBus::Instance().dailyMissionRecordAdded.Subscribe([&](int id) { raised.push_back({"daily", id}); }));
  subscriptions.Add(EventBus::Instance().normalMissionRecordAdded.Subscribe([&](int id) { raised.push_back({"normal", id}); }));
  int records = 0;
  subscriptions.Add(EventBus::Instance().recordChanged.Subscribe([&] { ++records; }));

  s.AddDailyMissionRecord({"", 22});
  s.AddNormalMissionRecord({"", 12});
  EXPECT_EQ(raised, (std::vector<RaisedInt>{{"daily", 22}, {"normal", 12}}));
  EXPECT_TRUE(s.IsCompletedMission(MissionCategory::Daily, 22, 0));

  // A null list is accepted and changes nothing: one emote from the login plus the two added next
  // makes three.
  s.AddEmotes(nullptr);
  s.AddEmotes(std::make_shared<std::vector<Core::Emote>>(std::vector<Core::Emote>{{"", 6, 0}, {"", 7, 0}}));
  ASSERT_EQ(s.Emotes()->size(), 3u);
  EXPECT_EQ(s.Emotes()->back().type, 7);

  Core::TotalRecord total;
  total.playCount = 40;
  Core::DailyRecord daily;
  daily.playCount = 4;
  auto events = std::make_shared<std::vector<Core::EventMissionRecord>>();
  // Totals, daily record and event missions change together, and listeners hear recordChanged
  // once.
  s.UpdateRecords(total, daily, events);
  EXPECT_EQ(records, 1);
  EXPECT_EQ(s.TotalRecord().playCount, 40);
  EXPECT_EQ(s.DailyRecord().playCount, 4);
  EXPECT_EQ(s.GetContext().eventMissions, events);  // the list replaces the old one whole
}

TEST_F(SessionTest, ResourcesAndAverageCost) {
  CardData cheap;
  cheap.type = 101;
  cheap.cost = 2;
  CardData dear;
  dear.type = 102;
  dear.cost = 5;
  world.balance->cards = SharedList<CardData>({cheap, dear});
  world.LoadBalance();
  Session& s = Bound();
  Core::Deck deck;
  deck.slot = 1;
  deck.cards = SharedList<std::string>({"c-1", "c-2", "unowned"});
  s.UpdateDeck(deck);
  // The owned cards cost 2 and 5; the unowned one adds no cost but still counts in the divisor,
  // giving (2 + 5 + 0) / 3. A slot without a deck gives 0 instead of dividing by zero.
  EXPECT_FLOAT_EQ(s.CalcAverageCardCost(1), 7.0f / 3.0f);
  EXPECT_FLOAT_EQ(s.CalcAverageCardCost(5), 0.0f);

  s.SetCoin(3);
  s.SetCrystal(0);
  // Having exactly the amount is enough: the login gave 500 gold, so 500 passes and 501 fails. A
  // price of zero passes with zero crystals, but the Card category fails even for 0.
  EXPECT_TRUE(s.HasEnoughGameResource(GameResourceCategory::Gold, 500));
  EXPECT_FALSE(s.HasEnoughGameResource(GameResourceCategory::Gold, 501));
  EXPECT_TRUE(s.HasEnoughGameResource(GameResourceCategory::Coin, 3));
  EXPECT_TRUE(s.HasEnoughGameResource(GameResourceCategory::Crystal, 0));
  EXPECT_FALSE(s.HasEnoughGameResource(GameResourceCategory::Card, 0));
}

// ---- missions ----

MissionData Mission(MissionCategory category, int id, int eventId, MissionType type, int count) {
  MissionData mission;
  mission.category = category;
  mission.id = id;
  mission.eventId = eventId;
  mission.type = type;
  mission.count = count;
  return mission;
}

class SessionMissionTest : public SessionTest {
 protected:
  static constexpr std::int64_t Now = 1'700'000'000'000;

  void SetUp() override {
    world.harness.Clock().SetUnixMillis(Now);
    // Event 7 is open from one second before the fixed time to one second after it; event 8 ended
    // a millisecond before it. Their missions ask for the same two wins, so the time window is
    // what sets them apart.
    EventMissionData running;
    running.id = 7;
    running.startTime = Now - 1000;
    running.endTime = Now + 1000;
    // The mission members are declared further down but already initialised, since SetUp runs
    // after the fixture is constructed.
    running.missions = SharedList<MissionData>({eventWins});
    EventMissionData over;
    over.id = 8;
    over.startTime = Now - 5000;
    over.endTime = Now - 1;
    over.missions = SharedList<MissionData>({overWins});
    world.balance->mission.eventMissions = SharedList<EventMissionData>({running, over});
    world.balance->mission.normalMissions = SharedList<MissionData>({normalPlays});
    world.balance->mission.dailyMissions = SharedList<MissionData>({dailyPlays});
    world.LoadBalance();
    Bound();
  }

  // Each argument goes to one record, so distinct values reveal which record was read. The event
  // list is replaced whole, so a completion noted in an earlier event record is lost.
  void SetCounters(int daily, int total, int event7, int event8) {
    Core::TotalRecord totalRecord;
    totalRecord.playCount = total;
    Core::DailyRecord dailyRecord;
    dailyRecord.playCount = daily;
    Core::EventMissionRecord running;
    running.eventId = 7;
    running.dualWinCount = event7;
    Core::EventMissionRecord over;
    over.eventId = 8;
    over.dualWinCount = event8;
    session().UpdateRecords(totalRecord, dailyRecord,
                            std::make_shared<std::vector<Core::EventMissionRecord>>(
                                std::vector<Core::EventMissionRecord>{running, over}));
  }

  MissionData dailyPlays = Mission(MissionCategory::Daily, 1, 0, MissionType::PlayCount, 3);
  MissionData normalPlays = Mission(MissionCategory::Normal, 2, 0, MissionType::PlayCount, 10);
  MissionData eventWins = Mission(MissionCategory::Event, 3, 7, MissionType::DualWinCount, 2);
  MissionData overWins = Mission(MissionCategory::Event, 4, 8, MissionType::DualWinCount, 2);
};

TEST_F(SessionMissionTest, PerformedCountsComeFromTheCategorysRecord) {
  // Four different counts, so a result names its source. An event without a record and the
  // category value 5 both give 0.
  SetCounters(1, 2, 3, 4);
  Session& s = session();
  EXPECT_EQ(s.GetMissionPerformedCount(MissionCategory::Daily, MissionType::PlayCount, 0), 1);
  EXPECT_EQ(s.GetMissionPerformedCount(MissionCategory::Normal, MissionType::PlayCount, 0), 2);
  EXPECT_EQ(s.GetMissionPerformedCount(MissionCategory::Event, MissionType::DualWinCount, 7), 3);
  EXPECT_EQ(s.GetMissionPerformedCount(MissionCategory::Event, MissionType::DualWinCount, 99), 0);
  EXPECT_EQ(s.GetMissionPerformedCount(static_cast<MissionCategory>(5), MissionType::PlayCount, 0), 0);
}

TEST_F(SessionMissionTest, Completability) {
  struct Case {
    const char* name;
    int daily, total, event7, event8;
    bool completedDaily;
    bool dailyOk, normalOk, eventOk, overOk;
  };
  // The thresholds are 3 daily plays, 10 plays in total and 2 event wins, and reaching one exactly
  // is enough. In the first row event 8 has 9 wins and still fails. In the third, 9 daily plays
  // exceed 3, but the completion record rules the mission out.
  const std::vector<Case> cases = {
      {"nothing reached", 2, 9, 1, 9, false, false, false, false, false},
      {"counts reached", 3, 10, 2, 2, false, true, true, true, false},  // an event that is over never is
      {"daily already completed", 9, 0, 0, 0, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Binding again drops a completion record added by the previous case. The login's own
    // completed ids, 11 and 21, match none of these missions.
    Bound();
    if (c.completedDaily) session().AddDailyMissionRecord({"", dailyPlays.id});
    SetCounters(c.daily, c.total, c.event7, c.event8);
    Session& s = session();
    EXPECT_EQ(s.IsCompletableMission(dailyPlays), c.dailyOk);
    EXPECT_EQ(s.IsCompletableMission(normalPlays), c.normalOk);
    EXPECT_EQ(s.IsCompletableMission(eventWins), c.eventOk);
    EXPECT_EQ(s.IsCompletableMission(overWins), c.overOk);
    EXPECT_EQ(s.ExistsCompletableDailyMission(), c.dailyOk);
    EXPECT_EQ(s.ExistsCompletableNormalMission(), c.normalOk);
    EXPECT_EQ(s.ExistsCompletableEventMission(), c.eventOk || c.overOk);
    // The general check looks at daily and normal missions only, so a completable event mission
    // does not turn it true.
    EXPECT_EQ(s.ExistsCompletableMission(), c.dailyOk || c.normalOk);
  }
}

TEST_F(SessionMissionTest, OnlyEventMissionsCompletableIsNoCompletableMission) {
  SetCounters(0, 0, 2, 0);
  EXPECT_TRUE(session().ExistsCompletableEventMission());
  EXPECT_FALSE(session().ExistsCompletableMission());
}

TEST_F(SessionMissionTest, ACompletedEventMissionIsNotCompletable) {
  Core::EventMissionRecord record;
  record.eventId = 7;
  // 50 wins are far above the 2 needed and the event is running, so only the completion entry can
  // rule the mission out. Completion belongs to the event: the same mission id under event 8 is
  // not completed.
  record.dualWinCount = 50;
  record.completedMissionIds = SharedList<int>({eventWins.id});
  session().UpdateEventMissionRecord(record);
  EXPECT_TRUE(session().IsCompletedMission(MissionCategory::Event, eventWins.id, 7));
  EXPECT_FALSE(session().IsCompletedMission(MissionCategory::Event, eventWins.id, 8));
  EXPECT_FALSE(session().IsCompletableMission(eventWins));
}

// ---- server clock ----

TEST_F(SessionTest, ServerClock) {
  constexpr std::int64_t Never = std::numeric_limits<std::int64_t>::max();
  eng::ManualClock& clock = world.harness.Clock();
  Session& s = session();

  clock.SetUnixMillis(777);
  EXPECT_EQ(s.GetCurrentServerTick(), 777);  // not synced: the device clock

  clock.SetUnixMillis(400);
  // At the sync the device shows 400 and the server 1000, so the server runs 600 ahead: 500 maps
  // to 1100 and back again.
  s.SyncTick(1000);
  EXPECT_EQ(s.ConvertClientToServerTick(500), 1100);
  EXPECT_EQ(s.ConvertServerToClientTick(1100), 500);
  clock.SetUnixMillis(450);
  EXPECT_EQ(s.GetCurrentServerTick(), 1050);
  // Start plus duration minus server time: 1000 + 100 - 1050 = 50, and with a duration of 10 the
  // result is -40.
  EXPECT_EQ(s.CalcRemainedTime(1000, 100), 50);
  EXPECT_EQ(s.CalcRemainedTime(1000, 10), -40);  // passed: negative

  // The largest value passes through unshifted in both directions, so it keeps its meaning of no
  // end; adding the 600 would overflow.
  EXPECT_EQ(s.ConvertClientToServerTick(Never), Never);
  EXPECT_EQ(s.ConvertServerToClientTick(Never), Never);
  EXPECT_EQ(s.ConvertServerToClientTick(300), 0);  // would be -300
  EXPECT_EQ(s.ConvertClientToServerTick(Never - 1), 0);  // wraps past the largest value, then clamps

  clock.SetUnixMillis(5000);
  // The new sync replaces the old offset, and now the device is 4900 ahead. 1000 - 4900 is below
  // zero and becomes 0, while 100 + 4900 gives 5000.
  s.SyncTick(100);
  EXPECT_EQ(s.ConvertClientToServerTick(1000), 0);
  EXPECT_EQ(s.ConvertServerToClientTick(100), 5000);
}

}  // namespace
