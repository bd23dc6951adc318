/*
 * Holds the logged-in player's state in one Context struct and gives typed access to it. Data
 * enters in bulk through Bind and is then changed piece by piece by the setters and the Update and
 * Add methods, while lookups and mission checks read the same struct. Getters defined here return
 * directly from it, many by reference, so what they return is live state and not a snapshot.
 * Setters with a body here only store the value; the others are defined out of line. SyncTick
 * supplies the clock readings behind the server time methods.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/SessionInfo.h"
#include "foundation/balance/BalanceEnums.h"
#include "foundation/balance/SharedList.h"
#include "foundation/core/AccountBind.h"
#include "foundation/core/Card.h"
#include "foundation/core/DailyRecord.h"
#include "foundation/core/Deck.h"
#include "foundation/core/Emote.h"
#include "foundation/core/EventMissionRecord.h"
#include "foundation/core/GameResource.h"
#include "foundation/core/MissionRecords.h"
#include "foundation/core/SeasonRecord.h"
#include "foundation/core/ShopProduct.h"
#include "foundation/core/TotalRecord.h"
#include "foundation/core/User.h"
#include "foundation/singletons/SingletonDataAsset.h"
#include "net/AuthType.h"

namespace Protocol {
// Bind takes this by reference only, so a forward declaration is enough and code including this
// header need not pull in the generated protocol classes. Code that builds or reads a LoginRes
// must include them itself.
class LoginRes;
}
struct MissionData;

// The client's memory of the logged-in player, filled from the login response and kept current by
// the request handlers and pushes. Nothing of it is stored on the device except the credentials
// that Bind and AddAccountBind save. Main thread only; events are raised after the value is stored.
//
// The one data asset of its type: Instance() once RegisterDataAsset has run. The newest session
// is also what the layers below read as the SessionInfo.
class Session : public SingletonDataAsset<Session>, public SessionInfo {
 public:
  // Copying a List copies the pointer, not the elements, so both holders see later changes to the
  // same vector. A null List and an empty vector are different states: test the pointer before
  // touching the elements.
  template <class T>
  using List = std::shared_ptr<std::vector<T>>;

  // The whole state. Lists are absent (null) until Bind creates them; notices stay absent until
  // the login handler sets them.
  struct Context {
    // Starts false, so a default Context reads as not yet filled from a login.
    bool isBinded = false;
    Core::User user;
    List<Core::AccountBind> accountBinds;
    List<Core::Card> cards;
    List<Core::Deck> decks;
    List<Core::SeasonRecord> seasons;
    List<Core::NormalMissionRecord> normalMissions;
    List<Core::DailyMissionRecord> dailyMissions;
    List<Core::EventMissionRecord> eventMissions;
    List<Core::Emote> emotes;
    List<Core::ShopProduct> shopProducts;
    Core::TotalRecord totalRecord;
    Core::DailyRecord dailyRecord;
    std::string lobby;
    // The plain numbers carry initializers because built-in types would otherwise be indeterminate
    // in a default-constructed Context. Give any new numeric field one too.
    int rank = 0;
    int rankPercentile = 0;
    int lp = 0;
    int season = 0;
    std::int64_t seasonEndTime = 0;
    std::string serverName;
    // This and serverTick belong together as readings of two different clocks. Neither can be
    // compared with the other clock's ticks on its own, so replace both at once.
    std::int64_t syncedTick = 0;  // device clock
    std::int64_t serverTick = 0;  // server clock
    int unreadMails = 0;
    List<std::string> notices;
  };

  // Where the session's credential writes go: the stored credentials and the authentication
  // service's provider lookup. Installed by the sign-in layer; without one nothing is written.
  class CredentialStore {
   public:
    // Virtual so that an implementation is destroyed correctly through a pointer to this
    // interface.
    virtual ~CredentialStore() = default;
    virtual bool IsLinkedProvider(FirebaseAuthProvider provider) const = 0;
    virtual void Save(AuthType type, const std::string& id, const std::string& token,
                      FirebaseAuthProvider provider) = 0;
  };

  Session();
  ~Session() override;
  // A copy would share the lists through their pointers but own its numbers and strings, so the
  // two sessions would drift apart in some fields and not in others.
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Makes a fresh session the running engine's data asset.
  static void RegisterDataAsset();

  // Static like its getter, so a store can be installed before any session exists.
  static void SetCredentialStore(std::shared_ptr<CredentialStore> store);
  static const std::shared_ptr<CredentialStore>& GetCredentialStore();

  // The const covers the struct and its pointers but not the vectors they point to: a caller can
  // still alter list elements through it, and such a change reaches the session without passing
  // any of its methods.
  const Context& GetContext() const { return _context; }

  // Properties.
  bool IsBinded() const { return _context.isBinded; }
  // Refers to the string inside the context. Copy it if it must outlast a change of user, such as
  // a Reset.
  const std::string& UserId() const override { return _context.user._id; }
  // A player counts as unnamed while the name still equals the id. With id "u42", name "u42" gives
  // true and "Ann" gives false. A blank name beside a non-blank id also gives false, and two blank
  // strings give true, so this does not tell whether someone is logged in.
  bool IsEmptyName() const { return _context.user._id == _context.user.name; }
  const std::string& UserName() const { return _context.user.name; }
  void SetUserName(std::string value) { _context.user.name = std::move(value); }
  const std::string& ServerName() const { return _context.serverName; }
  int Avatar() const { return _context.user.avatar; }
  void SetAvatar(int value) { _context.user.avatar = value; }
  int Gold() const { return _context.user.gold; }
  void SetGold(int value);
  int Coin() const { return _context.user.coin; }
  void SetCoin(int value);
  int Crystal() const { return _context.user.crystal; }
  void SetCrystal(int value);
  int ChargedCoin() const { return _context.user.chargedCoin; }
  // Stores without raising an event, as do the other setters written out in this class. A screen
  // that shows such a value has to read it again after the change.
  void SetChargedCoin(int value) { _context.user.chargedCoin = value; }
  void SetLastCoinChargeTime(std::int64_t value) { _context.user.lastCoinChargeTime = value; }
  int CoinChargeAdViewCount() const { return _context.user.coinChargeAdViewCount; }
  void SetCoinChargeAdViewCount(int value) { _context.user.coinChargeAdViewCount = value; }
  int RemainedCoinChargeAdViewCount() const;
  void SetLastCoinChargeAdResetTime(std::int64_t value) { _context.user.lastCoinChargeAdResetTime = value; }
  // Reads specialShopAdViewCount, whose name lacks the word Refresh. It is a separate counter from
  // specialShopRefreshCount, which SpecialShopRefreshCount returns, so take care not to swap the
  // two.
  int SpecialShopRefreshAdViewCount() const { return _context.user.specialShopAdViewCount; }
  void SetSpecialShopRefreshAdViewCount(int value);
  int RemainedSpecialShopRefreshAdViewCount() const;
  int MainDeck() const { return _context.user.mainDeck; }
  void SetMainDeck(int value);
  const std::string& Lobby() const { return _context.lobby; }
  void SetLobby(std::string value) { _context.lobby = std::move(value); }
  int Season() const { return _context.season; }
  void SetSeason(int value) { _context.season = value; }
  std::int64_t SeasonEndTime() const { return _context.seasonEndTime; }
  void SetSeasonEndTime(std::int64_t value) { _context.seasonEndTime = value; }
  int Rank() const { return _context.rank; }
  void SetRank(int value);
  int RankPercentile() const { return _context.rankPercentile; }
  void SetRankPercentile(int value) { _context.rankPercentile = value; }
  int Lp() const { return _context.lp; }
  void SetLp(int value);
  // Hands out the session's own pointer, null before Bind. Unlike Emotes, it lets the holder
  // modify the vector, so treat it as read-only and make changes through UpdateCards.
  const List<Core::Card>& Cards() const { return _context.cards; }
  int CoopPlayCount() const { return _context.user.coopPlayCount; }
  void SetCoopPlayCount(int value) { _context.user.coopPlayCount = value; }
  int CoopPlayAdViewCount() const { return _context.user.coopPlayAdViewCount; }
  void SetCoopPlayAdViewCount(int value) { _context.user.coopPlayAdViewCount = value; }
  int RemainedCoopPlayAdViewCount() const;
  std::int64_t LastCoopPlayCountResetTime() const { return _context.user.lastCoopPlayCountResetTime; }
  void SetLastCoopPlayCountResetTime(std::int64_t value) { _context.user.lastCoopPlayCountResetTime = value; }
  int SpecialShopRefreshCount() const { return _context.user.specialShopRefreshCount; }
  void SetSpecialShopRefreshCount(int value) { _context.user.specialShopRefreshCount = value; }
  std::int64_t LastSpecialShopResetTime() const { return _context.user.lastSpecialShopResetTime; }
  void SetLastSpecialShopResetTime(std::int64_t value) { _context.user.lastSpecialShopResetTime = value; }
  // A read-only view of the live list; null before Bind.
  std::shared_ptr<const std::vector<Core::Emote>> Emotes() const { return _context.emotes; }
  void SetEmotes(const std::vector<Core::Emote>& value);
  // Returns a copy, so editing the result leaves the session untouched; UpdateRecords takes new
  // values. Within this class the method hides the type of the same name, hence the Core::
  // qualifier. DailyRecord works alike.
  Core::TotalRecord TotalRecord() const { return _context.totalRecord; }
  Core::DailyRecord DailyRecord() const { return _context.dailyRecord; }
  const std::string& SelfIntroduction() const { return _context.user.selfIntroduction; }
  void SetSelfIntroduction(std::string value) { _context.user.selfIntroduction = std::move(value); }
  int UnreadMails() const { return _context.unreadMails; }
  void SetUnreadMails(int value);
  int NormalLootBoxAdViewCount() const { return _context.user.normalLootBoxAdViewCount; }
  void SetNormalLootBoxAdViewCount(int value) { _context.user.normalLootBoxAdViewCount = value; }
  int RemainedNormalLootBoxAdViewCount() const;
  std::int64_t LastNormalLootBoxAdResetTime() const { return _context.user.lastNormalLootBoxAdResetTime; }
  void SetLastNormalLootBoxAdResetTime(std::int64_t value) { _context.user.lastNormalLootBoxAdResetTime = value; }
  int PremiumLootBoxAdViewCount() const { return _context.user.premiumLootBoxAdViewCount; }
  void SetPremiumLootBoxAdViewCount(int value) { _context.user.premiumLootBoxAdViewCount = value; }
  int RemainedPremiumLootBoxAdViewCount() const;
  std::int64_t LastPremiumLootBoxAdResetTime() const { return _context.user.lastPremiumLootBoxAdResetTime; }
  void SetLastPremiumLootBoxAdResetTime(std::int64_t value) { _context.user.lastPremiumLootBoxAdResetTime = value; }
  const SharedList<int>& PreferredCards() const { return _context.user.preferredCards; }
  void SetPreferredCards(SharedList<int> value) { _context.user.preferredCards = std::move(value); }
  int HighestTier() const { return _context.user.highestTier; }
  void SetHighestTier(int value) { _context.user.highestTier = value; }
  const List<std::string>& Notices() const { return _context.notices; }
  // Takes over the pointer, not the elements. A caller that keeps its own copy of the pointer
  // still shares the vector with the session.
  void SetNotices(List<std::string> value) { _context.notices = std::move(value); }

  // Operations.
  void Bind(const Protocol::LoginRes& response);
  // Empties the context; raises nothing.
  void Reset();

  // The result may be absent, so test it before use. A present value is a copy, and changing it
  // does not alter the stored bind.
  std::optional<Core::AccountBind> FindAccountBind(AuthType type) const;
  void AddAccountBind(const Core::AccountBind& bind);

  // Returns a record by value with no optional around it, so the type itself does not tell a
  // caller that a season was not found.
  Core::SeasonRecord FindSeasonRecord(int season) const;
  // Depends on the stored season number: after SetSeason(7) it looks up season 7, and in a default
  // context it looks up 0.
  Core::SeasonRecord GetCurrentSeasonRecord() const { return FindSeasonRecord(Season()); }
  void UpdateSeasons(const std::vector<Core::SeasonRecord>& records);

  Core::Card FindCardByType(int type) const;
  Core::Card FindCard(const std::string& id) const;
  // The index is unsigned, so a negative int passed here converts to a huge position instead of
  // staying negative.
  Core::Card GetCard(std::size_t index) const;
  void UpdateCards(const std::vector<Core::Card>& cards);

  // The event missions come as a List, so the call passes a pointer to the caller's vector, while
  // the two records are read through references.
  void UpdateRecords(const Core::TotalRecord& total, const Core::DailyRecord& daily,
                     List<Core::EventMissionRecord> eventMissions);
  void AddDailyMissionRecord(const Core::DailyMissionRecord& record);
  void AddNormalMissionRecord(const Core::NormalMissionRecord& record);
  void UpdateEventMissionRecord(const Core::EventMissionRecord& record);

  // A null list adds nothing.
  void AddEmotes(const List<Core::Emote>& emotes);

  // Not const, unlike the card and season lookups, so it cannot be called through a const Session.
  // The same holds for IsInDeck and CalcAverageCardCost.
  Core::Deck GetDeck(int slot);
  void UpdateDeck(const Core::Deck& deck);
  bool IsInDeck(int slot, const std::string& cardId);
  float CalcAverageCardCost(int slot);

  void UpdateShopProduct(const Core::ShopProduct& product);
  int GetShopProductPurchaseCount(const std::string& productId) const;

  bool HasEnoughGameResource(GameResourceCategory category, int amount) const;

  // The event id is a required argument for every category, so callers asking about other missions
  // must pass a value as well.
  int GetMissionPerformedCount(MissionCategory category, MissionType type, int eventId) const;
  bool IsCompletedMission(MissionCategory category, int missionId, int eventId) const;
  bool IsCompletableMission(const MissionData& mission) const;
  bool ExistsCompletableMission() const;
  bool ExistsCompletableNormalMission() const;
  bool ExistsCompletableDailyMission() const;
  bool ExistsCompletableEventMission() const;

  // Server clock: ticks are milliseconds since 1970-01-01 UTC.
  void SyncTick(std::int64_t serverTick);
  // Overrides SessionInfo, so code that knows only that interface gets its time from the session
  // too.
  std::int64_t GetCurrentServerTick() const override;
  // Both conversions take and return plain 64-bit integers, so the compiler cannot notice a device
  // tick passed as a server tick. Keep track of which clock a value came from.
  std::int64_t ConvertClientToServerTick(std::int64_t tick) const;
  std::int64_t ConvertServerToClientTick(std::int64_t tick) const;
  std::int64_t CalcRemainedTime(std::int64_t startTick, std::int64_t duration) const;

 private:
  // Stores the first bind as the device's credentials, with the provider linked to it.
  static void SaveCredentials(const Core::AccountBind& first);

  // The only instance data this class declares. New player state belongs in Context, beside the
  // fields it is filled and emptied with.
  Context _context;
};
