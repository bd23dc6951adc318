/*
 * Holds the balance document in use and answers game queries from it. Load and StartUpdate do
 * their file and parsing work on a worker thread through Start, which then posts the result to the
 * main thread, where Apply swaps the document in and calls the task's callbacks. Results carry the
 * number of their start, so an older one that finishes late cannot replace a newer one. OnLoad
 * replaces the document and the card index together and then raises the event. Until the first
 * result is applied, queries see an empty default document.
 */
#include "foundation/balance/BalanceDataManager.h"

#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/balance/BalanceDataCheck.h"
#include "foundation/balance/BalanceDataJson.h"
#include "foundation/balance/BalanceDataSettings.h"
#include "foundation/events/EventBus.h"
#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/core/WorkerThread.h"
#include "platform/engine/DataAssets.h"
#include "platform/engine/MainThreadWorker.h"

// What a worker hands to the main thread: a parsed document, the built-in copy (no document), or
// the error of a failed update.
struct BalanceDataManager::Result {
  // Position in the order of starts, beginning at 1; Apply compares it with the last number
  // applied.
  Sequence sequence = 0;
  // The same task that the caller received, so callbacks attached there are the ones Apply calls.
  std::shared_ptr<Task> task;
  // Null tells Apply to use the built-in copy.
  std::shared_ptr<const ::BalanceData> document;
  // When set, Apply reports it and ignores the document.
  std::exception_ptr error;
  std::string fallbackReason;  // why a load fell back to the built-in copy
};

namespace {

// Set at start-up on the main thread, read by the update workers.
struct ClientCheckSlot {
  // Guards the pointer only; the check itself runs outside the lock.
  std::mutex mutex;
  // Shared, so a worker that has copied the pointer can finish its call even if SetClientCheck
  // replaces the check meanwhile.
  std::shared_ptr<const BalanceDataManager::ClientCheck> check;
};

// A function-local static is constructed on first use, and C++ makes that construction
// thread-safe.
ClientCheckSlot& TheClientCheck() {
  static ClientCheckSlot slot;
  return slot;
}

// Throws one error for the whole list: the first problem in full and the rest as a count, so three
// problems end in "(and 2 more)".
void RequireNoProblems(const std::vector<std::string>& problems) {
  if (problems.empty()) return;
  std::string message = "the balance data is inconsistent: " + problems.front();
  if (problems.size() > 1) message += " (and " + std::to_string(problems.size() - 1) + " more)";
  throw std::runtime_error(message);
}

// Runs the general rules first, so the client check only sees documents that passed them.
void RequireConsistent(const BalanceData& document) {
  RequireNoProblems(BalanceDataCheck::Consistency(document));
  std::shared_ptr<const BalanceDataManager::ClientCheck> check;
  {
    ClientCheckSlot& slot = TheClientCheck();
    // Held just for the copy, so a slow check does not block SetClientCheck or another worker.
    const std::lock_guard lock(slot.mutex);
    check = slot.check;
  }
  if (check) RequireNoProblems((*check)(document));
}

}  // namespace

// An empty function clears the check, stored as null so that RequireConsistent skips it.
void BalanceDataManager::SetClientCheck(ClientCheck check) {
  ClientCheckSlot& slot = TheClientCheck();
  const std::lock_guard lock(slot.mutex);
  slot.check = check ? std::make_shared<const ClientCheck>(std::move(check)) : nullptr;
}

// Replaces an earlier callback and returns the task for chaining. It has to be set before Apply
// handles the result, since Apply calls it once and does not come back to it.
BalanceDataManager::Task& BalanceDataManager::Task::OnSuccess(SuccessCallback callback) {
  _onSuccess = std::move(callback);
  return *this;
}

BalanceDataManager::Task& BalanceDataManager::Task::OnError(ErrorCallback callback) {
  _onError = std::move(callback);
  return *this;
}

void BalanceDataManager::Task::InvokeSuccess() const {
  if (_onSuccess) _onSuccess();
}

void BalanceDataManager::Task::InvokeError(const std::exception& error) const {
  if (_onError) _onError(error);
}

// Both documents are non-null from the start, so queries can dereference without a check. _self
// holds this object's address for the workers' weak pointers.
BalanceDataManager::BalanceDataManager(std::shared_ptr<const ::BalanceData> localBalanceData)
    : _localBalanceData(localBalanceData ? std::move(localBalanceData) : std::make_shared<const ::BalanceData>()),
      _balanceData(std::make_shared<const ::BalanceData>()),
      _self(std::make_shared<BalanceDataManager*>(this)) {}

// Once _self is gone, results still on their way are dropped and their tasks call neither
// callback.
BalanceDataManager::~BalanceDataManager() = default;

// Reads and parses on the calling thread and throws if the file is missing or malformed, as there
// is nothing left to fall back to. The document becomes the local copy only; queries use it after
// a Load has applied it.
std::unique_ptr<BalanceDataManager> BalanceDataManager::FromBuiltInData() {
  const std::filesystem::path path = BalanceDataSettings::BuiltInPath();
  const std::optional<std::string> text = eng::FileIO::ReadText(path);
  if (!text) throw eng::FileError("the built-in balance data is missing: " + path.string());
  return std::make_unique<BalanceDataManager>(std::make_shared<const ::BalanceData>(BalanceDataJson::Parse(*text)));
}

void BalanceDataManager::RegisterDataAsset() {
  eng::DataAssets::Register<BalanceDataManager>([] { return std::shared_ptr<BalanceDataManager>(FromBuiltInData()); });
}

// The work must record its failures in the result. An exception that escaped it would skip the
// post to the main thread, and the task would never complete.
std::shared_ptr<BalanceDataManager::Task> BalanceDataManager::Start(
    std::function<void(const std::shared_ptr<Result>&)> work) {
  auto task = std::make_shared<Task>();
  auto result = std::make_shared<Result>();
  // Numbered before the worker starts, so the order is that of the calls and not of their
  // completion.
  result->sequence = ++_startedCount;
  result->task = task;
  std::weak_ptr<BalanceDataManager*> self = _self;
  eng::WorkerThread::Run(
      [result, self, work = std::move(work)] {
        work(result);
        MainThreadWorker::RunAsync([result, self] {
          // The lock keeps the stored address alive, not the manager, so the manager must be
          // destroyed on the main thread, where this runs.
          if (const auto owner = self.lock()) (*owner)->Apply(*result);
        });
      },
      "balance-data");
  return task;
}

// A failed load still ends in success, with the built-in copy. Until the result is applied,
// _isLoaded is false but queries keep answering from the previous document.
std::shared_ptr<BalanceDataManager::Task> BalanceDataManager::Load() {
  _isLoaded = false;
  std::filesystem::path path;
  std::string pathError;
  try {
    path = BalanceDataSettings::DataPath();
  } catch (const std::exception& error) {
    // Kept as text, to be logged as the fallback reason when the result is applied.
    pathError = error.what();
  }
  return Start([path, pathError](const std::shared_ptr<Result>& result) {
    if (path.empty()) {
      result->fallbackReason = pathError;
      return;
    }
    try {
      const std::optional<std::string> text = eng::FileIO::ReadText(path);
      // With no reason set, Apply takes the built-in copy without a warning.
      if (!text) return;  // first start: nothing downloaded yet
      if (text->empty()) {
        result->fallbackReason = "the downloaded balance data is empty";
        return;
      }
      result->document = std::make_shared<const ::BalanceData>(BalanceDataJson::Parse(*text));
    } catch (const std::exception& error) {
      result->fallbackReason = error.what();
    }
  });
}

// Unlike Load, a failure here goes to OnError and leaves the current document and _isLoaded
// untouched.
std::shared_ptr<BalanceDataManager::Task> BalanceDataManager::StartUpdate(std::string rawData) {
  std::filesystem::path path;
  std::exception_ptr pathError;
  try {
    path = BalanceDataSettings::DataPath();
  } catch (...) {
    // Rethrown inside the work, so a bad path reaches OnError like any other failure instead of
    // throwing at the caller.
    pathError = std::current_exception();
  }
  return Start([path, pathError, rawData = std::move(rawData)](const std::shared_ptr<Result>& result) {
    try {
      if (pathError) std::rethrow_exception(pathError);
      // Parsed and checked before it is written: a broken update must not replace a good
      // downloaded document, nor one that parses but would fail every battle.
      auto document = std::make_shared<const ::BalanceData>(BalanceDataJson::Parse(rawData));
      RequireConsistent(*document);
      // Writes the text as received. This comes before the document is handed over, so a failed
      // write is reported as an error and the update is not applied.
      eng::FileIO::WriteText(path, rawData);
      result->document = std::move(document);
    } catch (...) {
      result->error = std::current_exception();
    }
  });
}

// Runs on the main thread, once per started task.
void BalanceDataManager::Apply(const Result& result) {
  if (result.error) {
    try {
      std::rethrow_exception(result.error);
    } catch (const std::exception& error) {
      result.task->InvokeError(error);
    } catch (...) {
      result.task->InvokeError(std::runtime_error("the balance data update failed"));
    }
    // Leaves before the sequence is touched, so a failed update does not shut out an earlier load
    // that is still running.
    return;
  }
  if (!result.fallbackReason.empty()) {
    eng::Log::Warning("balance data: the built-in copy is used: " + result.fallbackReason);
  }
  // If load 1 finishes after update 2, the applied number is already 2 and the load's document is
  // dropped. Its task still succeeds below, because a newer document is in place.
  if (result.sequence > _appliedSequence) {
    _appliedSequence = result.sequence;
    OnLoad(result.document ? result.document : _localBalanceData);
  }
  result.task->InvokeSuccess();
}

// The index stores positions in this document's card list, so it must be rebuilt with each swap.
// The event comes last, so that listeners query the new document and index.
void BalanceDataManager::OnLoad(std::shared_ptr<const ::BalanceData> balanceData) {
  _balanceData = std::move(balanceData);
  _isLoaded = true;
  _cards.clear();
  for (std::size_t i = 0; i < _balanceData->cards.size(); ++i) _cards.emplace(_balanceData->cards[i].type, i);
  EventBus::Instance().balanceDataLoaded.Raise();
}

// Copies, in document order. Hidden cards are left out here, though FindCard still finds them.
std::vector<CardData> BalanceDataManager::HeroCards() const {
  std::vector<CardData> cards;
  for (const CardData& card : _balanceData->cards) {
    if (!card.hidden && card.category == CardCategory::Hero) cards.push_back(card);
  }
  return cards;
}

std::vector<CardData> BalanceDataManager::SpellCards() const {
  std::vector<CardData> cards;
  for (const CardData& card : _balanceData->cards) {
    if (!card.hidden && card.category == CardCategory::Spell) cards.push_back(card);
  }
  return cards;
}

std::optional<CardData> BalanceDataManager::FindCard(int type) const {
  const auto it = _cards.find(type);
  if (it == _cards.end()) return std::nullopt;
  return _balanceData->cards[it->second];
}

// Type 0 means no card, so it skips the lookup; an unknown type gives the same Null.
CardData BalanceDataManager::GetCard(int type) const {
  if (type == 0) return CardData::Null;
  return FindCard(type).value_or(CardData::Null);
}

// Skill ids are searched within one card only, so the same id may exist on several cards. An
// unknown card and an unknown skill both give Null.
SkillData BalanceDataManager::FindSkillData(int type, int skill) const {
  const auto it = _cards.find(type);
  if (it == _cards.end()) return SkillData::Null;
  for (const SkillData& data : _balanceData->cards[it->second].hero.skills) {
    if (data.id == skill) return data;
  }
  return SkillData::Null;
}

// The card's tier picks the table and the level, counted from 1, picks the row: tier 2 at level 3
// reads t2CardLevels[2]. An unknown card, a tier outside 1 to 4 or a level past the table gives
// Null.
CardLevelUpData BalanceDataManager::GetCardLevelUpData(int type, int level) const {
  const auto it = _cards.find(type);
  if (it == _cards.end()) return CardLevelUpData::Null;
  const SharedList<CardLevelUpData>* tables[] = {&_balanceData->t1CardLevels, &_balanceData->t2CardLevels,
                                                 &_balanceData->t3CardLevels, &_balanceData->t4CardLevels};
  const int tier = _balanceData->cards[it->second].tier;
  if (tier < 1 || tier > 4) return CardLevelUpData::Null;
  const SharedList<CardLevelUpData>& table = *tables[tier - 1];
  if (level < 1 || static_cast<std::size_t>(level) > table.size()) return CardLevelUpData::Null;
  return table[static_cast<std::size_t>(level - 1)];
}

// Without a match the result is a default record, so callers cannot rely on its tier being the one
// they asked for.
LeagueTierData BalanceDataManager::GetLeagueTierData(int tier) const {
  for (const LeagueTierData& data : _balanceData->leagueTiers) {
    if (data.tier == tier) return data;
  }
  return {};
}

LootBoxData BalanceDataManager::FindLootBox(LootBoxCategory category) const {
  for (const LootBoxData& box : _balanceData->lootBoxes) {
    if (box.category == category) return box;
  }
  return {};
}

// Tiers beyond the list share the last bot: with three bots, tier 7 gets bots[2]. Negative tiers
// are refused first, because the cast to std::size_t would turn them into huge values that also
// pick the last bot.
BotData BalanceDataManager::GetBot(int tier) const {
  const auto& bots = _balanceData->bots;
  if (tier < 0) throw std::out_of_range("no bot for the negative tier " + std::to_string(tier));
  if (bots.empty()) throw std::out_of_range("the balance data has no bots");
  return static_cast<std::size_t>(tier) < bots.size() ? bots[static_cast<std::size_t>(tier)] : bots.back();
}

// A test battle starts with full energy.
int BalanceDataManager::GetStartEnergy(BattleType type) const {
  if (type == BattleType::Coop) return _balanceData->coop.startEnergy;
  if (type == BattleType::Test) return _balanceData->common.maxEnergy;
  return _balanceData->dual.startEnergy;
}

// Cooperative battles report -1 in place of a duration, as GetFeverTime does.
int BalanceDataManager::GetBattleTime(BattleType type) const {
  return type == BattleType::Coop ? -1 : _balanceData->dual.battleTime;
}

int BalanceDataManager::GetFeverTime(BattleType type) const {
  return type == BattleType::Coop ? -1 : _balanceData->dual.feverTime;
}

// Cooperative battles have a single rate, so isFever is ignored for them.
int BalanceDataManager::GetEnergyChargeTime(BattleType type, bool isFever) const {
  if (type == BattleType::Coop) return _balanceData->coop.energyChargeTime;
  return isFever ? _balanceData->dual.energyChargeFeverTime : _balanceData->dual.energyChargeTime;
}

int BalanceDataManager::GetEnergyChargeAmount(BattleType type, bool isFever) const {
  if (type == BattleType::Coop) return _balanceData->coop.energyChargeAmount;
  return isFever ? _balanceData->dual.energyChargeFeverAmount : _balanceData->dual.energyChargeAmount;
}

SharedList<NexusActionData> BalanceDataManager::GetNexusActions(BattleType type) const {
  if (type == BattleType::Coop) return SharedList<NexusActionData>(std::vector<NexusActionData>{});
  return _balanceData->dual.nexusActions;
}

// In cooperative battles only the red team gets spells. Limits of 0 and 0 admit every tier;
// otherwise both ends are inclusive, so 2 to 4 admits tier 4 but not tier 5.
std::vector<CardData> BalanceDataManager::GetSpellCards(BattleType type, int tier, TeamType team) const {
  std::vector<CardData> cards;
  const bool coop = type == BattleType::Coop;
  if (coop && team != TeamType::Red) return cards;
  for (const CardData& card : _balanceData->cards) {
    if (card.hidden || card.category != CardCategory::Spell || card.spell.coop != coop) continue;
    const SpellData& spell = card.spell;
    if ((spell.minTier == 0 && spell.maxTier == 0) || (spell.minTier <= tier && tier <= spell.maxTier)) {
      cards.push_back(card);
    }
  }
  return cards;
}

// Waves count from 1. The reference points into the current document, so it should not be kept
// past the next OnLoad.
const CoopWaveData& BalanceDataManager::Wave(int wave) const {
  const auto& waves = _balanceData->coop.waves;
  if (wave < 1 || static_cast<std::size_t>(wave) > waves.size()) {
    throw std::out_of_range("no cooperative wave " + std::to_string(wave) + " of " + std::to_string(waves.size()));
  }
  return waves[static_cast<std::size_t>(wave - 1)];
}

// Cooperative battles use team and wave and ignore the tier; others use the tier alone, counted
// from 0, with the last entry serving higher tiers.
int BalanceDataManager::GetNexusHp(BattleType type, TeamType team, int tier, int wave) const {
  if (type == BattleType::Coop) {
    const CoopWaveData& data = Wave(wave);
    if (team == TeamType::Blue) return data.blueNexusHp;
    return team == TeamType::Red ? data.redNexusHp : 0;
  }
  const auto& hp = _balanceData->common.nexusHp;
  if (tier < 0) throw std::out_of_range("no nexus hit points for the negative tier " + std::to_string(tier));
  if (hp.empty()) throw std::out_of_range("the balance data has no nexus hit points");
  return static_cast<std::size_t>(tier) < hp.size() ? hp[static_cast<std::size_t>(tier)] : hp.back();
}

int BalanceDataManager::GetNexusAttack(BattleType type, TeamType team, int wave) const {
  if (type != BattleType::Coop) return _balanceData->common.nexusAttack;
  const CoopWaveData& data = Wave(wave);
  if (team == TeamType::Blue) return data.blueNexusAttack;
  return team == TeamType::Red ? data.redNexusAttack : 0;
}

// Unknown types add no cost but still count in the divisor: costs 3 and 4 plus one unknown card
// give 7 / 3, about 2.33.
float BalanceDataManager::CalcAverageCost(const std::vector<int>& cards) const {
  if (cards.empty()) return 0.0f;
  int sum = 0;
  for (int type : cards) {
    if (const auto it = _cards.find(type); it != _cards.end()) sum += _balanceData->cards[it->second].cost;
  }
  return static_cast<float>(sum) / static_cast<float>(cards.size());
}

EventMissionData BalanceDataManager::FindEventMission(int eventId) const {
  for (const EventMissionData& event : _balanceData->mission.eventMissions) {
    if (event.id == eventId) return event;
  }
  return {};
}

// The end tick still belongs to the event: with endTime 500, tick 500 is active and 501 has ended.
// An event that has not started is not ended either.
bool BalanceDataManager::IsEndedEventMission(int eventId, std::int64_t tick) const {
  return FindEventMission(eventId).endTime < tick;
}

bool BalanceDataManager::IsActiveEventMission(int eventId, std::int64_t tick) const {
  const EventMissionData event = FindEventMission(eventId);
  return event.startTime <= tick && tick <= event.endTime;
}

// Asks by id, so the inclusive limits of IsActiveEventMission apply here as well.
bool BalanceDataManager::ExistsActiveEventMission(std::int64_t tick) const {
  for (const EventMissionData& event : _balanceData->mission.eventMissions) {
    if (IsActiveEventMission(event.id, tick)) return true;
  }
  return false;
}
