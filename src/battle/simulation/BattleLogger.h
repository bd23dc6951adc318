#pragma once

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
// clients drift apart (battleSyncCorrupted), or the battle fails, it sends the whole log to the
// server as one JSON text per record.
class BattleLogger {
 public:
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
    // The unit's record as the event found it; written out as the "parameter" text (ToString) only
    // when the log is sent, since every live unit adds a record every tick.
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

  // Listens to the context's bus until destroyed. `version` is the app's version text, written
  // into the first record of every battle.
  BattleLogger(BattleContext& context, std::string version);
  BattleLogger(const BattleLogger&) = delete;
  BattleLogger& operator=(const BattleLogger&) = delete;

  const std::vector<Log>& Logs() const { return _logs; }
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
  std::vector<std::string> ToJsonLines() const;

  // A failed tick ends the battle: the failure is recorded and the log sent, once per battle.
  void OnBattleFailed(const std::string& reason);

 private:
  void OnBattleStarted();
  void OnCorrupted();
  void AddUnitRecord(const char* category, ecs::Entity entity);
  void OnDamaged(const DamagedEventData& data);
  void OnHealed(const HealEventData& data);
  void OnAttackStarted(const EntityEventData& data);
  void OnSkillStarted(const SkillUseEventData& data);
  void OnProjectile(const char* category, const ProjectileEventData& data, bool fired);
  void OnStatusEffect(const char* category, const StatusEffectEventData& data);
  // The unit's record now; the all-zero record for an entity that is gone, so a record never fails.
  ParameterComponent Read(ecs::Entity entity) const;
  Log UnitLog(const char* category, const ParameterComponent& unit) const;
  Stats& StatsOf(int playerNo);
  const Stats* FindStats(int playerNo) const;
  int Total(int Stats::*field) const;
  int ValueOf(int playerNo, int Stats::*field) const;
  void Report();

  BattleContext& _context;
  std::string _version;
  std::vector<Log> _logs;
  std::vector<Stats> _stats;
  bool _failureReported = false;
  EventSubscriptions _subscriptions;
};
