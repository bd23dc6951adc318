#include "battle/simulation/BattleLogger.h"

#include <charconv>
#include <cmath>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleUtils.h"
#include "battle/simulation/ProjectileEventData.h"
#include "battle/simulation/RecordFields.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/World.h"

namespace {

using Json = nlohmann::ordered_json;

// A float as its shortest decimal form, so 1.2f reads 1.2 and not the double nearest to it. JSON
// has no infinities or not-a-number: those are written as null.
Json FloatJson(float value) {
  if (!std::isfinite(value)) return nullptr;
  char text[32];
  const auto written = std::to_chars(text, text + sizeof(text), value);
  double shortest = 0.0;
  std::from_chars(text, written.ptr, shortest);
  return shortest;
}

template <class T>
Json ValueJson(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value;
  } else if constexpr (std::is_same_v<T, float>) {
    return FloatJson(value);
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<std::underlying_type_t<T>>(value);
  } else if constexpr (std::is_integral_v<T>) {
    return value;
  } else if constexpr (std::is_same_v<T, ecs::Entity>) {
    return Json{{"index", value.index}, {"version", value.version}};
  } else if constexpr (std::is_same_v<T, Int2>) {
    return Json{{"x", value.x}, {"y", value.y}};
  } else if constexpr (std::is_same_v<T, Int3>) {
    return Json{{"x", value.x}, {"y", value.y}, {"z", value.z}};
  } else if constexpr (std::is_same_v<T, eng::Vector3>) {
    return Json{{"x", FloatJson(value.x)}, {"y", FloatJson(value.y)}, {"z", FloatJson(value.z)}};
  } else {
    Json object = Json::object();
    RecordFields<T>::Visit([&](const char* name, auto member) { object[name] = ValueJson(value.*member); });
    return object;
  }
}

const char* DamageTypeName(DamageType type) {
  switch (type) {
    case DamageType::Melee: return "Melee";
    case DamageType::Ranged: return "Ranged";
    case DamageType::Spell: return "Spell";
  }
  return "?";
}

}  // namespace

BattleLogger::BattleLogger(BattleContext& context, std::string version)
    : _context(context), _version(std::move(version)) {
  EventBus& events = context.Events();
  _subscriptions.Add(events.battleStarted.Subscribe([this] { OnBattleStarted(); }));
  _subscriptions.Add(events.unitSpawned.Subscribe([this](const EntityEventData& e) { AddUnitRecord("spawn", e.entity); }));
  _subscriptions.Add(events.damaged.Subscribe([this](const DamagedEventData& e) { OnDamaged(e); }));
  _subscriptions.Add(events.healed.Subscribe([this](const HealEventData& e) { OnHealed(e); }));
  _subscriptions.Add(events.attackStarted.Subscribe([this](const EntityEventData& e) { OnAttackStarted(e); }));
  _subscriptions.Add(events.skillStarted.Subscribe([this](const SkillUseEventData& e) { OnSkillStarted(e); }));
  _subscriptions.Add(events.projectileFired.Subscribe(
      [this](const ProjectileEventData& e) { OnProjectile("projectile-fired", e, true); }));
  _subscriptions.Add(events.projectileExploded.Subscribe(
      [this](const ProjectileEventData& e) { OnProjectile("projectile-exploded", e, false); }));
  _subscriptions.Add(events.battleSyncCorrupted.Subscribe([this] { OnCorrupted(); }));
  _subscriptions.Add(events.spellStarted.Subscribe([this](const EntityEventData&) {
    Log log;
    log.tick = _context.GetBattle().Tick();
    log.category = "spell-started";
    _logs.push_back(std::move(log));
  }));
  _subscriptions.Add(events.unitUpdated.Subscribe([this](const EntityEventData& e) { AddUnitRecord("update", e.entity); }));
  _subscriptions.Add(events.nexusMoved.Subscribe([this](const EntityEventData& e) { AddUnitRecord("nexus-move", e.entity); }));
  _subscriptions.Add(events.statusEffectAdded.Subscribe(
      [this](const StatusEffectEventData& e) { OnStatusEffect("status-effect-added", e); }));
  _subscriptions.Add(events.statusEffectRemoved.Subscribe(
      [this](const StatusEffectEventData& e) { OnStatusEffect("status-effect-removed", e); }));
}

// ---- records ----

void BattleLogger::OnBattleStarted() {
  _logs.clear();
  Log log;
  log.category = "started";
  log.metaData = "ver:" + _version;
  _logs.push_back(std::move(log));
  _stats.clear();
  _failureReported = false;
}

ParameterComponent BattleLogger::Read(ecs::Entity entity) const {
  const ecs::World& world = _context.EntityWorld();
  return world.Has<ParameterComponent>(entity) ? world.Get<ParameterComponent>(entity) : ParameterComponent::Null;
}

BattleLogger::Log BattleLogger::UnitLog(const char* category, const ParameterComponent& unit) const {
  Log log;
  log.tick = _context.GetBattle().Tick();
  log.category = category;
  log.team = unit.team;
  log.self = MakeName(unit);
  log.hp = unit.hp;
  log.parameter = unit;
  return log;
}

void BattleLogger::AddUnitRecord(const char* category, ecs::Entity entity) {
  _logs.push_back(UnitLog(category, Read(entity)));
}

void BattleLogger::OnDamaged(const DamagedEventData& data) {
  const ParameterComponent attacker = Read(data.attacker);
  const ParameterComponent target = Read(data.target);
  Log log = UnitLog("damage", target);
  log.damage = std::to_string(data.amt) + "(" + DamageTypeName(data.type) + ")";
  log.invoker = MakeName(attacker);
  _logs.push_back(std::move(log));
  // Damage of an attacker that is gone counts for player 0, as its all-zero record says.
  if (attacker.unitType != UnitType::Nexus) StatsOf(attacker.playerNo).attack += data.amt;
  if (target.unitType != UnitType::Nexus) StatsOf(target.playerNo).defense += data.amt;
}

void BattleLogger::OnHealed(const HealEventData& data) {
  const ecs::World& world = _context.EntityWorld();
  if (world.Has<ParameterComponent>(data.healer)) StatsOf(world.Get<ParameterComponent>(data.healer).playerNo).heal += data.amt;
  _logs.push_back(UnitLog("heal", Read(data.target)));
}

void BattleLogger::OnAttackStarted(const EntityEventData& data) {
  const ParameterComponent attacker = Read(data.entity);
  const ParameterComponent target = Read(attacker.target);
  Log log = UnitLog("attack-start", attacker);
  log.invoker = MakeName(target);
  log.distToTarget = static_cast<float>(BattleUtils::CalculateDistance(attacker, target));
  _logs.push_back(std::move(log));
}

void BattleLogger::OnSkillStarted(const SkillUseEventData& data) {
  Log log = UnitLog("skill-start", Read(data.entity));
  log.skill = data.skill;
  _logs.push_back(std::move(log));
}

void BattleLogger::OnProjectile(const char* category, const ProjectileEventData& data, bool fired) {
  Log log = UnitLog(category, Read(data.shooter));
  log.skill = data.skill;
  if (fired) {
    log.invoker = MakeName(Read(data.target));
    log.duration = data.duration;
  } else {
    log.hitCount = data.hitCount;
  }
  _logs.push_back(std::move(log));
}

void BattleLogger::OnStatusEffect(const char* category, const StatusEffectEventData& data) {
  Log log = UnitLog(category, Read(data.entity));
  log.metaData = ValueJson(data.data).dump();
  _logs.push_back(std::move(log));
}

// ---- reports ----

void BattleLogger::OnCorrupted() {
  Log log;
  log.tick = _context.GetBattle().Tick();
  log.category = "corrupted";
  _logs.push_back(std::move(log));
  Report();
}

void BattleLogger::OnBattleFailed(const std::string& reason) {
  if (_failureReported) return;
  _failureReported = true;
  Log log;
  log.tick = _context.GetBattle().Tick();
  log.category = "failed";
  log.metaData = reason;
  _logs.push_back(std::move(log));
  Report();
}

// The whole log so far, also what an earlier report sent; the log stays.
void BattleLogger::Report() {
  if (_context.HasTransport()) _context.Transport().ReportCorruptBattle(ToJsonLines());
}

std::vector<std::string> BattleLogger::ToJsonLines() const {
  std::vector<std::string> lines;
  lines.reserve(_logs.size());
  for (const Log& log : _logs) lines.push_back(ToJson(log));
  return lines;
}

std::string BattleLogger::ToJson(const Log& log) {
  Json json = Json::object();
  json["tick"] = log.tick;
  json["category"] = log.category;
  json["team"] = static_cast<int>(log.team);
  json["self"] = log.self;
  json["skill"] = log.skill;
  json["damage"] = log.damage;
  json["hp"] = log.hp;
  json["invoker"] = log.invoker;
  json["duration"] = log.duration;
  json["hitCount"] = log.hitCount;
  json["parameter"] = log.ParameterText();
  json["distToTarget"] = FloatJson(log.distToTarget);
  json["metaData"] = log.metaData;
  return json.dump();
}

std::string BattleLogger::ToString(const ParameterComponent& comp) {
  ParameterComponent shared = comp;
  shared.position = Int3::zero;
  shared.positionSmoothVel = {};
  shared.scaleSmoothVel = {};
  shared.orgDirection = 0.0f;
  shared.side = static_cast<SideType>(0);
  return ValueJson(shared).dump();
}

std::string BattleLogger::MakeName(const ParameterComponent& comp) const {
  const CardData* card = _context.Balance().FindCard(comp.type);
  return std::to_string(comp.id) + ":" + std::to_string(comp.number) + " - " +
         (card ? card->key : std::to_string(comp.type));
}

// ---- stats ----

BattleLogger::Stats& BattleLogger::StatsOf(int playerNo) {
  for (Stats& stats : _stats) {
    if (stats.playerNo == playerNo) return stats;
  }
  return _stats.emplace_back(Stats{playerNo, 0, 0, 0});
}

const BattleLogger::Stats* BattleLogger::FindStats(int playerNo) const {
  for (const Stats& stats : _stats) {
    if (stats.playerNo == playerNo) return &stats;
  }
  return nullptr;
}

int BattleLogger::Total(int Stats::*field) const {
  int total = 0;
  for (const Stats& stats : _stats) total += stats.playerNo < 2 ? stats.*field : 0;
  return total;
}

int BattleLogger::ValueOf(int playerNo, int Stats::*field) const {
  const Stats* stats = FindStats(playerNo);
  return stats ? stats->*field : 0;
}
