/*
 * Keeps the player's state in a single context that Bind fills from the login response and Reset
 * empties. Setters and updates store the new value first and then, where an event exists for it,
 * raise it, so a listener that reads the session back sees the change. Lists stay null until
 * something creates them, chiefly Bind; Live turns too early a use into an exception, while some
 * queries answer false or 0 instead. Mission checks combine these records with the balance data
 * and the server clock, which is derived from the pair of ticks stored by SyncTick.
 */
#include "net/Session.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "foundation/balance/BalanceDataManager.h"
#include "foundation/balance/MissionBalanceData.h"
#include "foundation/core/RecordExtensions.h"
#include "foundation/events/EventBus.h"
#include "foundation/utils/TimeUtils.h"
#include "net/CounterDelta.h"
#include "net/ProtoBufConverter.h"
#include "platform/engine/DataAssets.h"
#include "protocol.pb.h"

namespace {

// One slot for the whole process, created on first use, so it does not depend on the order in
// which static objects are initialised. It lies outside the context, so Reset leaves the store in
// place.
std::shared_ptr<Session::CredentialStore>& CredentialStoreSlot() {
  static std::shared_ptr<Session::CredentialStore> store;
  return store;
}

// The largest tick stands for a time that does not come. The conversions return it untouched,
// because shifting it forward would wrap to a negative number and be clamped to 0, the far past.
constexpr std::int64_t Never = std::numeric_limits<std::int64_t>::max();

// A list that only Bind creates: before it, operations on it are a caller's mistake.
template <class T>
std::vector<T>& Live(const Session::List<T>& list, const char* name) {
  // The name only serves the exception text. A const list still yields a modifiable vector, since
  // the constness covers the pointer and not its contents; const methods must take care not to
  // write through it.
  if (!list) throw std::logic_error(std::string("the session holds no ") + name + " before login");
  return *list;
}

template <class T>
Session::List<T> NewList(std::vector<T> items) {
  return std::make_shared<std::vector<T>>(std::move(items));
}

// Removes every entry with the record's key and appends the record: an updated entry moves last.
template <class T, class Key>
void ReplaceOrAppend(std::vector<T>& list, const T& record, Key key) {
  // The key is copied, even when the key function returns a reference, so the comparison does not
  // change while entries are shifted. The record itself must lie outside the list, because the
  // erase moves or destroys entries before it is appended. With keys 1, 2, 3, updating 1 leaves 2,
  // 3, 1.
  const auto k = key(record);
  std::erase_if(list, [&](const T& entry) { return key(entry) == k; });
  list.push_back(record);
}

// Fetched anew for each call and not cached, so the balance data must be available whenever a
// remaining count is asked for.
const AdBalanceData& Ad() { return *BalanceDataManager::Require().Ad(); }

// a + b - c without signed overflow, clamped at 0 (wrapping as the 64-bit arithmetic would).
std::int64_t ShiftClamped(std::int64_t tick, std::int64_t add, std::int64_t subtract) {
  // The sum is formed in unsigned arithmetic, where wrapping is defined. With tick 1000, add 5000
  // and subtract 900 the result is 5100; with 100, 0 and 500 it would be -400 and becomes 0.
  const auto shifted = static_cast<std::int64_t>(static_cast<std::uint64_t>(tick) + static_cast<std::uint64_t>(add) -
                                                 static_cast<std::uint64_t>(subtract));
  return std::max<std::int64_t>(0, shifted);
}

}  // namespace

// A new session makes itself the current one, replacing whichever was current before.
Session::Session() { SessionInfo::SetCurrent(this); }

Session::~Session() {
  // Clears the current session only if it is still this one, so destroying an old session does not
  // unset a newer one.
  if (&SessionInfo::Current() == this) SessionInfo::SetCurrent(nullptr);
}

void Session::RegisterDataAsset() {
  // The factory takes no arguments; the session it builds becomes current through its constructor
  // and stays empty until Bind.
  eng::DataAssets::Register<Session>([] { return std::make_shared<Session>(); });
}

void Session::SetCredentialStore(std::shared_ptr<CredentialStore> store) { CredentialStoreSlot() = std::move(store); }

const std::shared_ptr<Session::CredentialStore>& Session::GetCredentialStore() { return CredentialStoreSlot(); }

// ---- properties that raise events ----

void Session::SetGold(int value) {
  // The old amount is kept because the event carries both: going from 100 to 150 raises
  // CounterDelta(150, 100). Setting the same amount again raises nothing. Coin and crystal work
  // the same way.
  const int old = _context.user.gold;
  _context.user.gold = value;
  if (value != old) EventBus::Instance().goldChanged.Raise(CounterDelta(value, old));
}

void Session::SetCoin(int value) {
  const int old = _context.user.coin;
  _context.user.coin = value;
  if (value != old) EventBus::Instance().coinChanged.Raise(CounterDelta(value, old));
}

void Session::SetCrystal(int value) {
  const int old = _context.user.crystal;
  _context.user.crystal = value;
  if (value != old) EventBus::Instance().crystalChanged.Raise(CounterDelta(value, old));
}

void Session::SetSpecialShopRefreshAdViewCount(int value) {
  // Unlike the currency setters, this one and the ones below that raise an event do so even when
  // the value is unchanged.
  _context.user.specialShopAdViewCount = value;
  EventBus::Instance().specialShopAdViewCountChanged.Raise(value);
}

void Session::SetMainDeck(int value) {
  _context.user.mainDeck = value;
  EventBus::Instance().mainDeckChanged.Raise(value);
}

void Session::SetRank(int value) {
  _context.rank = value;
  EventBus::Instance().myRankChanged.Raise(value);
}

void Session::SetLp(int value) {
  _context.lp = value;
  EventBus::Instance().myLpChanged.Raise(value);
}

void Session::SetUnreadMails(int value) {
  _context.unreadMails = value;
  EventBus::Instance().unreadMailsChanged.Raise(value);
}

// Copies the emotes into a new list and raises no event. It also works before login, as it does
// not need an existing list.
void Session::SetEmotes(const std::vector<Core::Emote>& value) { _context.emotes = NewList(value); }

// ---- remaining advertisement views; negative when the server counted more than today's limit ----

int Session::RemainedCoinChargeAdViewCount() const {
  // With a limit of 5 and 7 counted views this is -2, so test for a value above 0 rather than for
  // one other than 0.
  return Ad().dailyCoinChargeViewCount - _context.user.coinChargeAdViewCount;
}

int Session::RemainedSpecialShopRefreshAdViewCount() const {
  return Ad().dailySpecialShopViewCount - _context.user.specialShopAdViewCount;
}

int Session::RemainedCoopPlayAdViewCount() const {
  return Ad().dailyCoopPlayChargeViewCount - _context.user.coopPlayAdViewCount;
}

int Session::RemainedNormalLootBoxAdViewCount() const {
  return Ad().dailyNormalLootBoxViewCount - _context.user.normalLootBoxAdViewCount;
}

int Session::RemainedPremiumLootBoxAdViewCount() const {
  return Ad().dailyPremiumLootBoxViewCount - _context.user.premiumLootBoxAdViewCount;
}

// ---- login ----

void Session::Bind(const Protocol::LoginRes& response) {
  // The previous account's data goes first, so a failed login does not leave it behind.
  Reset();
  // Everything is converted first, so a response that lacks a required record leaves the session
  // as empty as Reset made it.
  const auto& data = ProtoBufConverter::Required(response.has_logindata(), response.logindata(), "LoginRes.loginData");
  // Built aside and moved in as a whole at the end. Whatever is not assigned here, such as rank,
  // lp, unread mails and the server clock, starts from the Context defaults, so values set before
  // Bind do not survive it. SyncTick therefore has to come after Bind. No change events are raised
  // for the values bound.
  Context context;
  context.isBinded = true;
  context.serverName = response.servername();
  context.user = ProtoBufConverter::Convert(ProtoBufConverter::Required(data.has_user(), data.user(), "UserLoginData.user"));
  context.accountBinds = NewList(ProtoBufConverter::ConvertAll(data.accountbinds()));
  context.cards = NewList(ProtoBufConverter::ConvertAll(data.cards()));
  context.decks = NewList(ProtoBufConverter::ConvertAll(data.decks()));
  context.seasons = NewList(ProtoBufConverter::ConvertAll(data.seasons()));
  context.normalMissions = NewList(ProtoBufConverter::ConvertAll(data.normalmissionrecords()));
  context.dailyMissions = NewList(ProtoBufConverter::ConvertAll(data.dailymissionrecords()));
  context.eventMissions = NewList(ProtoBufConverter::ConvertAll(data.eventmissionrecords()));
  context.totalRecord = ProtoBufConverter::Convert(
      ProtoBufConverter::Required(data.has_totalrecord(), data.totalrecord(), "UserLoginData.totalRecord"));
  context.dailyRecord = ProtoBufConverter::Convert(
      ProtoBufConverter::Required(data.has_dailyrecord(), data.dailyrecord(), "UserLoginData.dailyRecord"));
  context.emotes = NewList(ProtoBufConverter::ConvertAll(data.emotes()));
  context.shopProducts = NewList(ProtoBufConverter::ConvertAll(data.shopproducts()));
  _context = std::move(context);

  // Runs once the session is complete. An account without binds leaves the stored credentials as
  // they were.
  if (!_context.accountBinds->empty()) SaveCredentials(_context.accountBinds->front());
}

// Replaces everything at once, the clock ticks included, and raises no event; listeners have to
// learn of a logout in another way.
void Session::Reset() { _context = Context{}; }

// ---- account binds ----

std::optional<Core::AccountBind> Session::FindAccountBind(AuthType type) const {
  // Returns a copy of the first bind of this type. Having none is a normal answer, but asking
  // before the list exists throws.
  for (const auto& bind : Live(_context.accountBinds, "account binds")) {
    if (bind.authType == static_cast<int>(type)) return bind;
  }
  return std::nullopt;
}

void Session::AddAccountBind(const Core::AccountBind& bind) {
  auto& binds = Live(_context.accountBinds, "account binds");
  binds.push_back(bind);
  // The stored credentials follow the account's first identity, not necessarily the new one.
  SaveCredentials(binds.front());
}

void Session::SaveCredentials(const Core::AccountBind& first) {
  const auto& store = GetCredentialStore();
  // Without a registered store, nothing is saved and login goes on.
  if (!store) return;
  // A service identity signs in next time with the provider linked to it, so that a linked Google
  // or Apple account is not swapped for an anonymous one.
  FirebaseAuthProvider provider = FirebaseAuthProvider::Anonymously;
  if (static_cast<AuthType>(first.authType) == AuthType::Firebase) {
    // Google is asked first, so an account linked to both is stored with Google. For other
    // identity types the provider stays Anonymously.
    if (store->IsLinkedProvider(FirebaseAuthProvider::Google)) {
      provider = FirebaseAuthProvider::Google;
    } else if (store->IsLinkedProvider(FirebaseAuthProvider::Apple)) {
      provider = FirebaseAuthProvider::Apple;
    }
  }
  store->Save(static_cast<AuthType>(first.authType), first.authId, first.authToken, provider);
}

// ---- seasons ----

Core::SeasonRecord Session::FindSeasonRecord(int season) const {
  const auto& seasons = Live(_context.seasons, "season records");
  const auto found = std::find_if(seasons.begin(), seasons.end(), [&](const auto& r) { return r.season == season; });
  if (found != seasons.end()) return *found;
  // A season without a record is answered with a new one for this user and an empty reward list.
  // It is not added to the session; to keep it, the caller passes it to UpdateSeasons.
  Core::SeasonRecord fresh;
  fresh.userId = _context.user._id;
  fresh.season = season;
  fresh.rewardsReceived = SharedList<Core::SeasonRewardRecord>(std::vector<Core::SeasonRewardRecord>{});
  return fresh;
}

void Session::UpdateSeasons(const std::vector<Core::SeasonRecord>& records) {
  auto& seasons = Live(_context.seasons, "season records");
  for (const auto& record : records) {
    // Season numbers serve as keys, so a season keeps one record. Each event follows its own
    // replacement, before the next record is stored.
    ReplaceOrAppend(seasons, record, [](const Core::SeasonRecord& r) { return r.season; });
    EventBus::Instance().seasonRecordChanged.Raise(record);
  }
}

// ---- cards ----

Core::Card Session::FindCardByType(int type) const {
  // Returns the first card of the type. Callers must expect Card::Null when none is owned, while
  // calling before login throws.
  for (const auto& card : Live(_context.cards, "cards")) {
    if (card.type == type) return card;
  }
  return Core::Card::Null;
}

Core::Card Session::FindCard(const std::string& id) const {
  for (const auto& card : Live(_context.cards, "cards")) {
    if (card._id == id) return card;
  }
  return Core::Card::Null;
}

Core::Card Session::GetCard(std::size_t index) const {
  const auto& cards = Live(_context.cards, "cards");
  // The index refers to the current order, which UpdateCards changes by moving updated cards to
  // the end; an index should not be kept across updates. With 3 cards, index 3 already throws.
  if (index >= cards.size()) {
    throw std::out_of_range("card index " + std::to_string(index) + " is outside " + std::to_string(cards.size()) +
                            " owned cards");
  }
  return cards[index];
}

void Session::UpdateCards(const std::vector<Core::Card>& cards) {
  auto& owned = Live(_context.cards, "cards");
  for (const auto& card : cards) {
    // Cards are matched by id, so an unknown one is simply added. During the first event the later
    // cards of the same call still have their old values.
    ReplaceOrAppend(owned, card, [](const Core::Card& c) -> const std::string& { return c._id; });
    EventBus::Instance().cardUpdated.Raise(card);
  }
}

// ---- records and missions ----

void Session::UpdateRecords(const Core::TotalRecord& total, const Core::DailyRecord& daily,
                            List<Core::EventMissionRecord> eventMissions) {
  _context.totalRecord = total;
  _context.dailyRecord = daily;
  // The list is taken over as a pointer, not copied, so it stays shared with a caller that keeps
  // its own pointer. All three parts are in place before the single event.
  _context.eventMissions = std::move(eventMissions);
  EventBus::Instance().recordChanged.Raise();
}

void Session::AddDailyMissionRecord(const Core::DailyMissionRecord& record) {
  // Appended without looking for an earlier record with the same id; completion checks ask only
  // whether one exists. Normal missions are handled alike.
  Live(_context.dailyMissions, "daily mission records").push_back(record);
  EventBus::Instance().dailyMissionRecordAdded.Raise(record.id);
}

void Session::AddNormalMissionRecord(const Core::NormalMissionRecord& record) {
  Live(_context.normalMissions, "normal mission records").push_back(record);
  EventBus::Instance().normalMissionRecordAdded.Raise(record.id);
}

void Session::UpdateEventMissionRecord(const Core::EventMissionRecord& record) {
  // Keyed by event id, so the new record replaces the event's old counters and its list of
  // completed missions together.
  ReplaceOrAppend(Live(_context.eventMissions, "event mission records"), record,
                  [](const Core::EventMissionRecord& r) { return r.eventId; });
  EventBus::Instance().eventMissionRecordUpdated.Raise(record.eventId);
}

// The category selects whose counters are read; eventId matters only for event missions. An event
// without a record counts as 0, since nothing has been performed in it yet.
int Session::GetMissionPerformedCount(MissionCategory category, MissionType type, int eventId) const {
  switch (category) {
    case MissionCategory::Daily:
      return RecordExtensions::GetCount(_context.dailyRecord, type);
    case MissionCategory::Normal:
      return RecordExtensions::GetCount(_context.totalRecord, type);
    case MissionCategory::Event:
      for (const auto& record : Live(_context.eventMissions, "event mission records")) {
        if (record.eventId == eventId) return RecordExtensions::GetCount(record, type);
      }
      return 0;
  }
  return 0;
}

bool Session::IsCompletedMission(MissionCategory category, int missionId, int eventId) const {
  switch (category) {
    case MissionCategory::Event:
      // Unlike the counting above, a list that does not exist yet means "not completed" here, not
      // an exception.
      if (!_context.eventMissions) return false;
      return std::any_of(_context.eventMissions->begin(), _context.eventMissions->end(), [&](const auto& record) {
        // Both conditions must hold in the same record, so mission 2 completed in event 7 does not
        // count for mission 2 of event 8.
        return record.eventId == eventId && std::find(record.completedMissionIds.begin(),
                                                      record.completedMissionIds.end(),
                                                      missionId) != record.completedMissionIds.end();
      });
    case MissionCategory::Normal:
      return _context.normalMissions && std::any_of(_context.normalMissions->begin(), _context.normalMissions->end(),
                                                    [&](const auto& record) { return record.id == missionId; });
    case MissionCategory::Daily:
      return _context.dailyMissions && std::any_of(_context.dailyMissions->begin(), _context.dailyMissions->end(),
                                                   [&](const auto& record) { return record.id == missionId; });
  }
  return false;
}

bool Session::IsCompletableMission(const MissionData& mission) const {
  // Cheap exclusions come first: a finished mission is never completable again, and an event
  // mission must belong to an event active at the current server time. That test relies on
  // SyncTick having set the clock.
  if (IsCompletedMission(mission.category, mission.id, mission.eventId)) return false;
  if (mission.category == MissionCategory::Event &&
      !BalanceDataManager::Require().IsActiveEventMission(mission.eventId, GetCurrentServerTick())) {
    return false;
  }
  // Reaching the target is enough: with a count of 10, 10 performed qualifies and 9 does not.
  return GetMissionPerformedCount(mission.category, mission.type, mission.eventId) >= mission.count;
}

bool Session::ExistsCompletableMission() const {
  // Event missions are left out; ask ExistsCompletableEventMission for them.
  return ExistsCompletableNormalMission() || ExistsCompletableDailyMission();
}

bool Session::ExistsCompletableNormalMission() const {
  const auto missions = BalanceDataManager::Require().NormalMissions();
  return std::any_of(missions.begin(), missions.end(), [this](const auto& m) { return IsCompletableMission(m); });
}

bool Session::ExistsCompletableDailyMission() const {
  const auto missions = BalanceDataManager::Require().DailyMission();
  return std::any_of(missions.begin(), missions.end(), [this](const auto& m) { return IsCompletableMission(m); });
}

bool Session::ExistsCompletableEventMission() const {
  const auto events = BalanceDataManager::Require().EventMissions();
  // True as soon as one mission of one event qualifies; the search stops there.
  return std::any_of(events.begin(), events.end(), [this](const EventMissionData& event) {
    return std::any_of(event.missions.begin(), event.missions.end(),
                       [this](const auto& m) { return IsCompletableMission(m); });
  });
}

// ---- emotes, decks, shop ----

void Session::AddEmotes(const List<Core::Emote>& emotes) {
  // A null list means nothing to add and is accepted even before login. Emotes are appended as
  // they come, without a check for duplicates, and no event is raised.
  if (!emotes) return;
  auto& owned = Live(_context.emotes, "emotes");
  owned.insert(owned.end(), emotes->begin(), emotes->end());
}

Core::Deck Session::GetDeck(int slot) {
  // Creates the list when there is none, which is why this method is not const and works before
  // login. An unknown slot gives an empty deck that is not stored; UpdateDeck is what keeps one.
  if (!_context.decks) _context.decks = NewList<Core::Deck>({});
  for (const auto& deck : *_context.decks) {
    if (deck.slot == slot) return deck;
  }
  Core::Deck fresh;
  fresh.slot = slot;
  fresh.cards = SharedList<std::string>(std::vector<std::string>{});
  return fresh;
}

void Session::UpdateDeck(const Core::Deck& deck) {
  // The slot is the key, so a slot holds one deck. No event is raised.
  ReplaceOrAppend(Live(_context.decks, "decks"), deck, [](const Core::Deck& d) { return d.slot; });
}

bool Session::IsInDeck(int slot, const std::string& cardId) {
  const Core::Deck deck = GetDeck(slot);
  return std::find(deck.cards.begin(), deck.cards.end(), cardId) != deck.cards.end();
}

float Session::CalcAverageCardCost(int slot) {
  const Core::Deck deck = GetDeck(slot);
  std::vector<int> types;
  types.reserve(deck.cards.size());
  // Deck entries are ids, while the cost is computed from types. An id that is not owned
  // contributes the type of Card::Null, so the list has as many entries as the deck.
  for (const auto& id : deck.cards) types.push_back(FindCard(id).type);
  return BalanceDataManager::Require().CalcAverageCost(types);
}

void Session::UpdateShopProduct(const Core::ShopProduct& product) {
  ReplaceOrAppend(Live(_context.shopProducts, "shop products"), product,
                  [](const Core::ShopProduct& p) -> const std::string& { return p.productId; });
  EventBus::Instance().shopProductChanged.Raise(product);
}

int Session::GetShopProductPurchaseCount(const std::string& productId) const {
  // No list and no entry both mean that nothing was bought, so the answer is 0 in either case.
  if (!_context.shopProducts) return 0;
  for (const auto& product : *_context.shopProducts) {
    if (product.productId == productId) return product.purchaseCount;
  }
  return 0;
}

bool Session::HasEnoughGameResource(GameResourceCategory category, int amount) const {
  switch (category) {
    case GameResourceCategory::Gold:
      return _context.user.gold >= amount;
    case GameResourceCategory::Coin:
      return _context.user.coin >= amount;
    case GameResourceCategory::Crystal:
      return _context.user.crystal >= amount;
    // Only the three currencies can be compared with an amount; other categories are answered with
    // false.
    default:
      return false;
  }
}

// ---- server clock ----

void Session::SyncTick(std::int64_t serverTick) {
  // The two ticks form a pair for the same moment, and their difference is the offset used by the
  // conversions. Server 5000 stored at client 900 makes client 1000 correspond to server 5100.
  _context.serverTick = serverTick;
  _context.syncedTick = TimeUtils::GetCurrentClientTick();
}

std::int64_t Session::GetCurrentServerTick() const {
  return ConvertClientToServerTick(TimeUtils::GetCurrentClientTick());
}

std::int64_t Session::ConvertClientToServerTick(std::int64_t tick) const {
  if (tick == Never) return tick;
  return ShiftClamped(tick, _context.serverTick, _context.syncedTick);
}

std::int64_t Session::ConvertServerToClientTick(std::int64_t tick) const {
  if (tick == Never) return tick;
  // The inverse shift, with the two ticks swapped: server 5100 goes back to client 1000. The clamp
  // at 0 is the one place where a round trip loses the original tick.
  return ShiftClamped(tick, _context.syncedTick, _context.serverTick);
}

std::int64_t Session::CalcRemainedTime(std::int64_t startTick, std::int64_t duration) const {
  // startTick is a server tick. Start 5000 with duration 300 leaves 200 at server time 5100 and
  // -100 at 5400: the result is not clamped, so a negative value tells how long ago the time ran
  // out.
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(startTick) + static_cast<std::uint64_t>(duration) -
                                   static_cast<std::uint64_t>(GetCurrentServerTick()));
}
