#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/simulation/components/ParameterComponent.h"
#include "foundation/BattleTypes.h"
#include "foundation/events/GameEvent.h"

class BattleContext;
struct DamagedEventData;
struct EntityEventData;
struct HealEventData;
struct ProjectileEventData;
struct SkillUseEventData;
struct StatusEffectEventData;

// Records what happens in a battle, from the events the simulation raises, and keeps per-player
// totals of damage dealt, damage taken and healing done. It never changes the simulation. When the
// clients drift apart (battleSyncCorrupted), or the battle fails, it sends the log to the server as
// one JSON text per record.
//
// A crowded battle makes hundreds of records a tick, each about a unit's whole record, so records are
// kept as compact binary in fixed blocks that never move: a unit's record is stored as what changed
// since that unit's previous record in the same block, and the texts are made only for a report.
class BattleLogger {
 public:
  // One record as it is written out.
  struct Log {
    int tick = 0;
    std::string category;
    TeamType team = TeamType::Red;
    std::string self;
    int skill = 0;
    std::string damage;
    int hp = 0;
    std::string invoker;
    int duration = 0;
    int hitCount = 0;
    // The unit's record as the event found it; empty for a record about no unit.
    std::optional<ParameterComponent> parameter;
    float distToTarget = 0.0f;
    std::string metaData;

    // The "parameter" text: empty for a record about no unit.
    std::string ParameterText() const { return parameter ? ToString(*parameter) : std::string(); }
  };

  struct Stats {
    int playerNo = 0;
    int attack = 0;   // damage dealt
    int defense = 0;  // damage taken
    int heal = 0;     // healing done
  };

  // What a report may hold: the server refuses larger messages, and the test server takes 64 MiB.
  static constexpr std::size_t kDefaultReportBytes = std::size_t{16} << 20;

  // Listens to the context's bus until destroyed. `version` is the app's version text, written
  // into the first record of every battle. A report holds at most `reportBytes` of texts.
  BattleLogger(BattleContext& context, std::string version, std::size_t reportBytes = kDefaultReportBytes);
  ~BattleLogger();
  BattleLogger(const BattleLogger&) = delete;
  BattleLogger& operator=(const BattleLogger&) = delete;

  std::size_t Count() const { return _count; }
  // Every record, decoded; for tests and tools (a crowded battle's log is large).
  std::vector<Log> Records() const;
  // What the records take in memory.
  std::size_t MemoryBytes() const;
  const std::vector<Stats>& AllStats() const { return _stats; }
  // Over the two human players (player 2 of a Coop battle is the waves).
  int GetTotalAttack() const { return Total(&Stats::attack); }
  int GetTotalDefense() const { return Total(&Stats::defense); }
  int GetTotalHeal() const { return Total(&Stats::heal); }
  // The first stats of that player; 0 when there are none.
  int GetAttack(int playerNo) const { return ValueOf(playerNo, &Stats::attack); }
  int GetDefense(int playerNo) const { return ValueOf(playerNo, &Stats::defense); }
  int GetHeal(int playerNo) const { return ValueOf(playerNo, &Stats::heal); }

  // "{id}:{number} - {card key}", the type number standing in for a key the balance data lacks.
  std::string MakeName(const ParameterComponent& comp) const;
  // The unit's record as a JSON object, without what depends on the client's point of view
  // (position, facing, side, the presentation's smoothing).
  static std::string ToString(const ParameterComponent& comp);
  // One record as a JSON object with all thirteen keys, in order.
  static std::string ToJson(const Log& log);
  // Every record as its text.
  std::vector<std::string> ToJsonLines() const;
  // The texts of a report: all of them when they fit `bytes`; otherwise the first record, one
  // "truncated" record that says how many were left out, and the newest records that fit.
  std::vector<std::string> ReportLines(std::size_t bytes) const;

  // A failed tick ends the battle: the failure is recorded and the log sent, once per battle.
  void OnBattleFailed(const std::string& reason);

 private:
  enum class Category : std::uint8_t;
  struct Block;
  struct Bases;
  struct Record;

  void OnBattleStarted();
  void OnCorrupted();
  void AddUnitRecord(Category category, ecs::Entity entity);
  void OnDamaged(const DamagedEventData& data);
  void OnHealed(const HealEventData& data);
  void OnAttackStarted(const EntityEventData& data);
  void OnSkillStarted(const SkillUseEventData& data);
  void OnProjectile(Category category, const ProjectileEventData& data);
  void OnStatusEffect(Category category, const StatusEffectEventData& data);
  // The unit's record now; the all-zero record for an entity that is gone, so a record never fails.
  ParameterComponent Read(ecs::Entity entity) const;
  int Tick() const;
  void Append(const Record& record);
  // Calls fn(Log) for each record of block `block`, in order.
  template <class F>
  void DecodeBlock(std::size_t block, F&& fn) const;
  Log ToLog(const Record& record) const;
  Stats& StatsOf(int playerNo);
  const Stats* FindStats(int playerNo) const;
  int Total(int Stats::*field) const;
  int ValueOf(int playerNo, int Stats::*field) const;
  void Report();

  BattleContext& _context;
  std::string _version;
  std::size_t _reportBytes;
  std::vector<std::unique_ptr<Block>> _blocks;
  std::unique_ptr<Bases> _bases;  // the writer's view of each unit's last record in the newest block
  std::vector<std::string> _texts;  // metaData texts, by number
  std::size_t _count = 0;
  std::vector<Stats> _stats;
  bool _failureReported = false;
  EventSubscriptions _subscriptions;
};
