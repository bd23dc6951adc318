#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/BattleTypes.h"
#include "foundation/balance/BalanceData.h"
#include "foundation/singletons/SingletonDataAsset.h"

// Holds the game's rule numbers: the balance document in use, loaded from the downloaded file or
// the built-in copy and replaced by the document that comes with the login response.
//
// Files are read, written and parsed on worker threads; every change to the manager happens on the
// main thread, in a step handed over through MainThreadWorker, so no lock guards it. Lookups are
// made on the main thread. Records come back as copies whose lists are shared with the document;
// sections come back shared, never copied.
//
// The one data asset of its type: Instance() once RegisterDataAsset has run.
class BalanceDataManager : public SingletonDataAsset<BalanceDataManager> {
 public:
  // Completion of a Load or StartUpdate, reported on the main thread on a later frame. Callers
  // attach the callbacks right after the call returns; OnSuccess and OnError chain.
  class Task {
   public:
    using SuccessCallback = std::function<void()>;
    using ErrorCallback = std::function<void(const std::exception& error)>;

    Task& OnSuccess(SuccessCallback callback);
    Task& OnError(ErrorCallback callback);
    void InvokeSuccess() const;
    void InvokeError(const std::exception& error) const;

   private:
    SuccessCallback _onSuccess;
    ErrorCallback _onError;
  };

  explicit BalanceDataManager(std::shared_ptr<const ::BalanceData> localBalanceData);
  ~BalanceDataManager();
  BalanceDataManager(const BalanceDataManager&) = delete;
  BalanceDataManager& operator=(const BalanceDataManager&) = delete;

  // The manager of the built-in document (BalanceDataSettings::BuiltInPath). Throws when that
  // document cannot be read or parsed.
  static std::unique_ptr<BalanceDataManager> FromBuiltInData();
  // Makes the manager of the built-in document the running engine's data asset; the start-up hook
  // calls it once per engine. A built-in document that fails to load is reported and leaves no
  // instance.
  static void RegisterDataAsset();

  // Loads the downloaded file, or the built-in copy when the file is missing, empty or not a valid
  // document. Never reports an error. Sets IsLoaded false until the result is in place.
  std::shared_ptr<Task> Load();
  // Parses rawData and, only when it parses and passes the consistency check and the client check,
  // replaces the downloaded file with it atomically and puts it in use. A broken or inconsistent
  // document reports its error and changes nothing, the file included.
  std::shared_ptr<Task> StartUpdate(std::string rawData);

  // The problems a document has with what the client brings of its own (the battle's unit timings:
  // a card the client cannot play would fail every battle it enters); none means it fits.
  using ClientCheck = std::function<std::vector<std::string>(const ::BalanceData&)>;
  // Every update must pass it too, process-wide. It runs on a worker thread: it may read only what
  // it holds and never changes.
  static void SetClientCheck(ClientCheck check);

  // Results are applied in the order their operations started: a result that arrives after a
  // newer operation's result was applied is dropped (its success callback still runs, since newer
  // data is in place), so a slow load never undoes a newer update.

  int Version() const { return _balanceData->version; }
  bool IsLoaded() const { return _isLoaded; }

  const std::shared_ptr<const ::BalanceData>& LocalBalanceData() const { return _localBalanceData; }

  // The document and its sections, shared with the manager: they stay valid, unchanged, after a
  // later load replaces the document.
  std::shared_ptr<const ::BalanceData> BalanceData() const { return _balanceData; }
  std::shared_ptr<const CommonBalanceData> Common() const { return {_balanceData, &_balanceData->common}; }
  std::shared_ptr<const CoopBalanceData> Coop() const { return {_balanceData, &_balanceData->coop}; }
  std::shared_ptr<const ShopBalanceData> Shop() const { return {_balanceData, &_balanceData->shop}; }
  std::shared_ptr<const SeasonBalanceData> Season() const { return {_balanceData, &_balanceData->season}; }
  std::shared_ptr<const AdBalanceData> Ad() const { return {_balanceData, &_balanceData->ad}; }
  SharedList<MissionData> DailyMission() const { return _balanceData->mission.dailyMissions; }
  SharedList<MissionData> NormalMissions() const { return _balanceData->mission.normalMissions; }
  SharedList<EventMissionData> EventMissions() const { return _balanceData->mission.eventMissions; }
  SharedList<EmoteData> Emotes() const { return _balanceData->emotes; }
  // Cards that are not hidden, in document order.
  std::vector<CardData> HeroCards() const;
  std::vector<CardData> SpellCards() const;

  int MaxCoinCharge() const { return _balanceData->common.maxCoinCharge; }
  int CoinChargePerHour() const { return _balanceData->common.coinChargePerHour; }
  float LaneOffset() const { return _balanceData->common.laneOffset; }
  int TickPerSecond() const { return _balanceData->common.tickPerSecond; }
  int SyncIntervalTick() const { return _balanceData->common.syncIntervalTick; }
  float MoveDelay() const { return _balanceData->common.moveDelay; }
  float SkillDelay() const { return _balanceData->common.skillDelay; }
  float NexusAttackSpeed() const { return _balanceData->common.nexusAttackSpeed; }
  int NexusAttackDist() const { return _balanceData->common.nexusAttackDist; }
  int MaxSpawnableHero() const { return _balanceData->common.maxSpawnableHero; }
  int MaxCard() const { return _balanceData->common.maxCard; }
  int MaxEnergy() const { return _balanceData->common.maxEnergy; }
  int DeckSize() const { return _balanceData->common.deckSize; }
  int DuplicateCardsAllowedCount() const { return _balanceData->common.duplicateCardsAllowedCount; }
  float MaxDecAttackSpeed() const { return _balanceData->common.maxDecAttackSpd; }
  float MaxIncAttackSpeed() const { return _balanceData->common.maxIncAttackSpd; }
  float MaxDecAttack() const { return _balanceData->common.maxDecAttack; }
  float MaxIncAttack() const { return _balanceData->common.maxIncAttack; }
  float MaxDecDefense() const { return _balanceData->common.maxDecDefense; }
  float MaxIncDefense() const { return _balanceData->common.maxIncDefense; }
  int SpellCardCreateChance() const { return _balanceData->common.spellCardCreateChance; }
  int DailyCoopPlayCount() const { return _balanceData->coop.dailyPlayCount; }

  // Cards by type, in constant time.
  std::optional<CardData> FindCard(int type) const;
  // CardData::Null for type 0 and for a type no card has.
  CardData GetCard(int type) const;
  // SkillData::Null when the card, its skill list or the skill is missing.
  SkillData FindSkillData(int type, int skill) const;
  // The card tier's table entry level - 1; CardLevelUpData::Null past either end or for no card.
  CardLevelUpData GetCardLevelUpData(int type, int level) const;
  LeagueTierData GetLeagueTierData(int tier) const;
  LootBoxData FindLootBox(LootBoxCategory category) const;
  // The bot of that tier, or the last one for a tier past the list. Throws std::out_of_range for a
  // negative tier or an empty list.
  BotData GetBot(int tier) const;

  int GetStartEnergy(BattleType type) const;
  int GetBattleTime(BattleType type) const;  // s; -1 for Coop
  int GetFeverTime(BattleType type) const;   // s; -1 for Coop
  int GetEnergyChargeTime(BattleType type, bool isFever) const;
  int GetEnergyChargeAmount(BattleType type, bool isFever) const;
  SharedList<NexusActionData> GetNexusActions(BattleType type) const;
  // The spell cards that may enter a battle's card supply.
  std::vector<CardData> GetSpellCards(BattleType type, int tier, TeamType team) const;
  // Coop: the wave's nexus (wave from 1); otherwise common.nexusHp by tier, the last entry past its
  // end. Throws std::out_of_range outside those limits.
  int GetNexusHp(BattleType type, TeamType team, int tier, int wave) const;
  int GetNexusAttack(BattleType type, TeamType team, int wave) const;
  // Cost summed over the known card types, divided by the count of all entries; 0 for none.
  float CalcAverageCost(const std::vector<int>& cards) const;

  // Event missions by id; ticks are server time in ms. An unknown id reads as an all-zero event.
  bool IsEndedEventMission(int eventId, std::int64_t tick) const;
  bool IsActiveEventMission(int eventId, std::int64_t tick) const;
  bool ExistsActiveEventMission(std::int64_t tick) const;

 private:
  struct Result;
  using Sequence = std::uint64_t;

  std::shared_ptr<Task> Start(std::function<void(const std::shared_ptr<Result>&)> work);
  void Apply(const Result& result);
  void OnLoad(std::shared_ptr<const ::BalanceData> balanceData);
  const CoopWaveData& Wave(int wave) const;
  EventMissionData FindEventMission(int eventId) const;

  std::shared_ptr<const ::BalanceData> _localBalanceData;
  std::shared_ptr<const ::BalanceData> _balanceData;
  std::unordered_map<int, std::size_t> _cards;  // card type to its index in the document
  bool _isLoaded = false;
  Sequence _startedCount = 0;
  Sequence _appliedSequence = 0;
  // Steps handed to the main thread hold it weakly: a step that outlives the manager does nothing.
  std::shared_ptr<BalanceDataManager*> _self;
};
