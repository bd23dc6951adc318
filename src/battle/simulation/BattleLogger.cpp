/*
 * Keeps a log of a battle's events in memory in a compact binary form and turns it into text on
 * demand. Event handlers fill a short-lived Record, and Append writes it to the newest block,
 * storing a unit as its difference from the previous record in the same slot. DecodeBlock replays
 * a block from its start, and Records, ToJsonLines and ReportLines are built on it, so Append and
 * DecodeBlock must agree on the order and form of each field. Reports go out through the context's
 * transport on a corrupted sync or a failed battle, and running totals per player are kept beside
 * the log.
 */
#include "battle/simulation/BattleLogger.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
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
  // to_chars writes the fewest digits that read back as this float and adds no terminator, so the
  // parse below ends at written.ptr. Widened directly, 1.2f would print as 1.2000000476837158.
  const auto written = std::to_chars(text, text + sizeof(text), value);
  double shortest = 0.0;
  std::from_chars(text, written.ptr, shortest);
  return shortest;
}

// Chooses the JSON form by type at compile time. A type that matches none of the named branches
// must have RecordFields; its members are visited in turn and converted by this same function, so
// nested records work.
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
  // Covers a number outside the enum, since DecodeBlock casts a stored byte to the type.
  return "?";
}

// A total that stops at the ends of int instead of wrapping round: a balance document may give a
// rule damage far beyond what a battle's sums can hold.
int SaturatingAdd(int total, int amount) {
  int sum = 0;
  if (!__builtin_add_overflow(total, amount, &sum)) return sum;
  // A sum overflows only when both numbers have the same sign, so the sign of amount tells which
  // end was passed: 2147483000 + 1000 gives 2147483647.
  return amount > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

// ---- the binary form ----

static_assert(std::is_trivially_copyable_v<ParameterComponent> && std::is_trivially_copyable_v<StatusEffectData>,
              "records are stored as their bytes");
// Rounded up to whole 32-bit words, with one mask bit for each: a record of 270 bytes would take
// 68 words and two masks.
constexpr std::size_t kWords = (sizeof(ParameterComponent) + 3) / 4;
constexpr std::size_t kMasks = (kWords + 63) / 64;
// Compared in runs of this many words; the words past the record stay zero, so never change.
constexpr std::size_t kRun = 16;
// The next multiple of kRun: 68 words would be padded to 80.
constexpr std::size_t kPaddedWords = (kWords + kRun - 1) / kRun * kRun;
static_assert(kPaddedWords <= kMasks * 64, "the padding needs no mask bits of its own");
using Words = std::array<std::uint32_t, kPaddedWords>;
// Units are told apart by their entity index; beyond this they share one slot, which only costs
// the delta its size.
constexpr std::uint32_t kMaxKeys = 1u << 16;

Words ToWords(const ParameterComponent& unit) {
  // Zeroed first because the copy fills just sizeof(unit) bytes; leftovers in the tail would look
  // like changes.
  Words words{};
  std::memcpy(words.data(), &unit, sizeof(unit));
  return words;
}

ParameterComponent FromWords(const Words& words) {
  ParameterComponent unit;
  std::memcpy(static_cast<void*>(&unit), words.data(), sizeof(unit));
  return unit;
}

// Units that share slot 0 still decode correctly, because each record is a difference from
// whatever the slot held last and the decoder goes through the same sequence.
std::uint32_t KeyOf(const ParameterComponent& unit) {
  const auto index = static_cast<std::uint32_t>(unit.owner.index);
  return index < kMaxKeys ? index : 0;
}

// Writes seven bits a byte, lowest first, with the high bit set on all but the last byte. 300
// becomes 0xAC 0x02. A 32-bit value takes at most 5 bytes and a 64-bit one at most 10, which
// kMaxRecordBytes counts on.
void PutVarint(std::uint8_t*& out, std::uint64_t value) {
  while (value >= 0x80) {
    *out++ = static_cast<std::uint8_t>(value | 0x80);
    value >>= 7;
  }
  *out++ = static_cast<std::uint8_t>(value);
}

// Undoes PutVarint and leaves `in` just after the number: 0xAC gives 44, 0x02 adds 2 << 7 = 256,
// together 300. It stops at the first byte below 0x80, so `in` must stand at the start of a number
// that PutVarint wrote.
std::uint64_t GetVarint(const std::uint8_t*& in) {
  std::uint64_t value = 0;
  for (int shift = 0;; shift += 7) {
    const std::uint8_t byte = *in++;
    value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if (byte < 0x80) return value;
  }
}

// Moves the sign to the lowest bit so that small negative numbers stay short: 0, -1, 1, -2 become
// 0, 1, 2, 3. Written as plain bits, -1 would take 5 bytes.
void PutInt(std::uint8_t*& out, int value) {
  const auto bits = static_cast<std::uint32_t>(value);
  PutVarint(out, (bits << 1) ^ (value < 0 ? 0xFFFFFFFFu : 0u));
}

// The lowest bit selects whether the rest is inverted: 3 becomes 1 with all bits flipped, which is
// -2.
int GetInt(const std::uint8_t*& in) {
  const auto bits = static_cast<std::uint32_t>(GetVarint(in));
  return static_cast<int>((bits >> 1) ^ (0u - (bits & 1u)));
}

// Uses memcpy because the position in a block need not be aligned for T. The bytes keep the
// machine's own order, as GetRaw expects.
template <class T>
void PutRaw(std::uint8_t*& out, const T& value) {
  std::memcpy(out, &value, sizeof(T));
  out += sizeof(T);
}

template <class T>
T GetRaw(const std::uint8_t*& in) {
  T value;
  std::memcpy(static_cast<void*>(&value), in, sizeof(T));
  in += sizeof(T);
  return value;
}

// What a record holds beyond its category and tick.
enum Field : std::uint8_t {
  // The flags travel in one byte and all eight bits are taken. A ninth would need a wider type in
  // both Append and DecodeBlock, and its bytes added to kMaxRecordBytes.
  kUnit = 1 << 0,
  kSkill = 1 << 1,
  kDamage = 1 << 2,
  kInvoker = 1 << 3,
  kDuration = 1 << 4,
  kHitCount = 1 << 5,
  kDistance = 1 << 6,
  kMeta = 1 << 7,
};

// The most one record can take, so a block that has this much left always takes the next one.
constexpr std::size_t kMaxRecordBytes = 2 + 5 + 5 + kMasks * 10 + kWords * 5 + 5 + 6 + 15 + 10 +
                                        sizeof(float) + sizeof(StatusEffectData) + 5;

}  // namespace

// The number of a category is what a block stores and what indexes the table in CategoryName, so a
// new one must be added at the same place in both.
enum class BattleLogger::Category : std::uint8_t {
  Started,
  Spawn,
  Update,
  NexusMove,
  Damage,
  Heal,
  AttackStart,
  SkillStart,
  ProjectileFired,
  ProjectileExploded,
  SpellStarted,
  StatusEffectAdded,
  StatusEffectRemoved,
  Corrupted,
  Failed,
};

namespace {

const char* CategoryName(std::uint8_t category) {
  static constexpr const char* kNames[] = {
      "started",          "spawn",       "update",           "nexus-move",          "damage",
      "heal",             "attack-start", "skill-start",     "projectile-fired",    "projectile-exploded",
      "spell-started",    "status-effect-added", "status-effect-removed", "corrupted", "failed",
  };
  // The table follows the order of Category: 0 is "started", 4 is "damage". It takes a plain byte
  // because that is how a block holds it.
  return category < std::size(kNames) ? kNames[category] : "?";
}

}  // namespace

// Blocks are allocated whole and never grow, so a record once written stays where it is.
struct BattleLogger::Block {
  static constexpr std::size_t kBytes = std::size_t{256} << 10;
  // Left uninitialised, since decoding stops after `records` records and so stays within what
  // Append wrote.
  std::unique_ptr<std::uint8_t[]> bytes = std::make_unique_for_overwrite<std::uint8_t[]>(kBytes);
  std::size_t used = 0;
  std::size_t records = 0;
};

// Each unit's last record in a block; a block starts from all-zero records, so it decodes alone.
struct BattleLogger::Bases {
  std::vector<Words> words;
  std::vector<std::uint32_t> block;  // the block number + 1 that each entry belongs to

  // Clears entries lazily: rather than wiping all slots when a block begins, a slot is zeroed the
  // first time that block asks for it. The + 1 keeps tag 0 for slots not used yet; a slot last
  // used in block 0 has tag 1, which differs from the 2 that block 1 looks for. The reference may
  // go stale when a later call grows the vector.
  Words& For(std::uint32_t key, std::uint32_t blockNo) {
    if (key >= words.size()) {
      words.resize(key + 1);
      block.resize(key + 1, 0);
    }
    if (block[key] != blockNo + 1) {
      words[key] = Words{};
      block[key] = blockNo + 1;
    }
    return words[key];
  }
};

// What a handler hands to Append. The pointers are borrowed and need to last only until Append
// returns. A skill, duration, hit count or distance of zero is not written at all, so the decoded
// Log keeps its own default there.
struct BattleLogger::Record {
  Category category = Category::Started;
  int tick = 0;
  const ParameterComponent* unit = nullptr;
  int skill = 0;
  // A flag of its own, unlike the fields where zero means absent, so that a hit for 0 is still
  // logged with its type.
  bool hasDamage = false;
  int damage = 0;
  DamageType damageType = DamageType::Melee;
  const ParameterComponent* invoker = nullptr;  // named by id, number and card type
  int duration = 0;
  int hitCount = 0;
  float distToTarget = 0.0f;
  const StatusEffectData* effect = nullptr;  // the metaData of a status-effect record
  int text = -1;                             // or a text of _texts
};

// Subscribes to the bus for the events it logs. The handlers capture this, so the logger must stay
// at its address while subscribed. Bases exist from the start, so an event before battleStarted
// can be written too, though OnBattleStarted then drops it.
BattleLogger::BattleLogger(BattleContext& context, std::string version, std::size_t reportBytes)
    : _context(context), _version(std::move(version)), _reportBytes(reportBytes), _bases(std::make_unique<Bases>()) {
  EventBus& events = context.Events();
  _subscriptions.Add(events.battleStarted.Subscribe([this] { OnBattleStarted(); }));
  _subscriptions.Add(
      events.unitSpawned.Subscribe([this](const EntityEventData& e) { AddUnitRecord(Category::Spawn, e.entity); }));
  _subscriptions.Add(events.damaged.Subscribe([this](const DamagedEventData& e) { OnDamaged(e); }));
  _subscriptions.Add(events.healed.Subscribe([this](const HealEventData& e) { OnHealed(e); }));
  _subscriptions.Add(events.attackStarted.Subscribe([this](const EntityEventData& e) { OnAttackStarted(e); }));
  _subscriptions.Add(events.skillStarted.Subscribe([this](const SkillUseEventData& e) { OnSkillStarted(e); }));
  _subscriptions.Add(events.projectileFired.Subscribe(
      [this](const ProjectileEventData& e) { OnProjectile(Category::ProjectileFired, e); }));
  _subscriptions.Add(events.projectileExploded.Subscribe(
      [this](const ProjectileEventData& e) { OnProjectile(Category::ProjectileExploded, e); }));
  _subscriptions.Add(events.battleSyncCorrupted.Subscribe([this] { OnCorrupted(); }));
  // The entity is ignored: this record says no more than that a spell started at this tick.
  _subscriptions.Add(events.spellStarted.Subscribe([this](const EntityEventData&) {
    Record record;
    record.category = Category::SpellStarted;
    record.tick = Tick();
    Append(record);
  }));
  _subscriptions.Add(
      events.unitUpdated.Subscribe([this](const EntityEventData& e) { AddUnitRecord(Category::Update, e.entity); }));
  _subscriptions.Add(
      events.nexusMoved.Subscribe([this](const EntityEventData& e) { AddUnitRecord(Category::NexusMove, e.entity); }));
  _subscriptions.Add(events.statusEffectAdded.Subscribe(
      [this](const StatusEffectEventData& e) { OnStatusEffect(Category::StatusEffectAdded, e); }));
  _subscriptions.Add(events.statusEffectRemoved.Subscribe(
      [this](const StatusEffectEventData& e) { OnStatusEffect(Category::StatusEffectRemoved, e); }));
}

// Defined here, where Block and Bases are complete, because their unique_ptrs need that to delete
// them.
BattleLogger::~BattleLogger() = default;

// ---- records ----

void BattleLogger::OnBattleStarted() {
  // Blocks and bases must be reset together. Block numbers start again at 0, so an old base tagged
  // for the former block 0 would pass as current, while the decoder would start from zeros and
  // rebuild wrong values.
  _blocks.clear();
  _bases = std::make_unique<Bases>();
  _texts.clear();
  _count = 0;
  // The version becomes text 0, which the record below refers to. That record must be the first in
  // the log, because ReportLines takes the first one as the battle's start.
  _texts.push_back("ver:" + _version);
  Record record;
  record.category = Category::Started;
  record.text = 0;
  Append(record);
  _stats.clear();
  _failureReported = false;
}

int BattleLogger::Tick() const { return _context.GetBattle().Tick(); }

// Returns a copy, so a handler can point a Record at it whatever happens to the world; an entity
// without the component reads as Null.
ParameterComponent BattleLogger::Read(ecs::Entity entity) const {
  const ParameterComponent* unit = _context.EntityWorld().Find<ParameterComponent>(entity);
  return unit ? *unit : ParameterComponent::Null;
}

void BattleLogger::AddUnitRecord(Category category, ecs::Entity entity) {
  // Read in place: a record is written without touching the world.
  const ParameterComponent* unit = _context.EntityWorld().Find<ParameterComponent>(entity);
  Record record;
  record.category = category;
  record.tick = Tick();
  // The pointer may lead into the world's own storage, which is fine because Append copies what it
  // needs before returning.
  record.unit = unit ? unit : &ParameterComponent::Null;
  Append(record);
}

void BattleLogger::OnDamaged(const DamagedEventData& data) {
  const ParameterComponent attacker = Read(data.attacker);
  const ParameterComponent target = Read(data.target);
  Record record;
  record.category = Category::Damage;
  record.tick = Tick();
  record.unit = &target;
  record.hasDamage = true;
  record.damage = data.amt;
  record.damageType = data.type;
  record.invoker = &attacker;
  Append(record);
  // Damage of an attacker that is gone counts for player 0, as its all-zero record says.
  if (attacker.unitType != UnitType::Nexus) {
    Stats& stats = StatsOf(attacker.playerNo);
    stats.attack = SaturatingAdd(stats.attack, data.amt);
  }
  // Nexus are left out on both sides: a unit's 40 damage to a nexus adds 40 to its player's attack
  // and nothing to defense.
  if (target.unitType != UnitType::Nexus) {
    Stats& stats = StatsOf(target.playerNo);
    stats.defense = SaturatingAdd(stats.defense, data.amt);
  }
}

void BattleLogger::OnHealed(const HealEventData& data) {
  const ecs::World& world = _context.EntityWorld();
  // A healer that is gone earns no heal total, but the record of the healed unit is still written
  // below.
  if (world.Has<ParameterComponent>(data.healer)) {
    Stats& stats = StatsOf(world.Get<ParameterComponent>(data.healer).playerNo);
    stats.heal = SaturatingAdd(stats.heal, data.amt);
  }
  AddUnitRecord(Category::Heal, data.target);
}

void BattleLogger::OnAttackStarted(const EntityEventData& data) {
  const ParameterComponent attacker = Read(data.entity);
  const ParameterComponent target = Read(attacker.target);
  Record record;
  record.category = Category::AttackStart;
  record.tick = Tick();
  record.unit = &attacker;
  // The invoker slot names the other unit of the event: here and for a fired projectile the
  // target, in OnDamaged the attacker.
  record.invoker = &target;
  record.distToTarget = static_cast<float>(BattleUtils::CalculateDistance(attacker, target));
  Append(record);
}

void BattleLogger::OnSkillStarted(const SkillUseEventData& data) {
  const ParameterComponent unit = Read(data.entity);
  Record record;
  record.category = Category::SkillStart;
  record.tick = Tick();
  record.unit = &unit;
  record.skill = data.skill;
  Append(record);
}

void BattleLogger::OnProjectile(Category category, const ProjectileEventData& data) {
  const ParameterComponent shooter = Read(data.shooter);
  // Declared outside the branch because record.invoker points at it until Append has run.
  ParameterComponent target;
  Record record;
  record.category = category;
  record.tick = Tick();
  record.unit = &shooter;
  record.skill = data.skill;
  if (category == Category::ProjectileFired) {
    target = Read(data.target);
    record.invoker = &target;
    record.duration = data.duration;
  } else {
    record.hitCount = data.hitCount;
  }
  Append(record);
}

void BattleLogger::OnStatusEffect(Category category, const StatusEffectEventData& data) {
  const ParameterComponent unit = Read(data.entity);
  Record record;
  record.category = category;
  record.tick = Tick();
  record.unit = &unit;
  // Points into the event's data, which outlasts the Append below.
  record.effect = &data.data;
  Append(record);
}

// ---- the blocks ----

void BattleLogger::Append(const Record& record) {
  // The size of a record is not known before it is written, and the writes below do not test for
  // the block's end. So a new block is begun as soon as the worst case might not fit, at the price
  // of a few unused bytes at the end of the old one.
  if (_blocks.empty() || Block::kBytes - _blocks.back()->used < kMaxRecordBytes) {
    _blocks.push_back(std::make_unique<Block>());
  }
  Block& block = *_blocks.back();
  const auto blockNo = static_cast<std::uint32_t>(_blocks.size() - 1);
  std::uint8_t* out = block.bytes.get() + block.used;
  std::uint8_t fields = 0;
  if (record.unit) fields |= kUnit;
  if (record.skill != 0) fields |= kSkill;
  if (record.hasDamage) fields |= kDamage;
  if (record.invoker) fields |= kInvoker;
  if (record.duration != 0) fields |= kDuration;
  if (record.hitCount != 0) fields |= kHitCount;
  // Compares bits, not values, so that -0.0f is stored and comes back with its sign.
  if (std::bit_cast<std::uint32_t>(record.distToTarget) != 0) fields |= kDistance;
  if (record.effect || record.text >= 0) fields |= kMeta;
  *out++ = static_cast<std::uint8_t>(record.category);
  *out++ = fields;
  PutInt(out, record.tick);
  if (record.unit) {
    // Only the words that changed since this unit's last record, each as its change of bits.
    const std::uint32_t key = KeyOf(*record.unit);
    const Words now = ToWords(*record.unit);
    Words& base = _bases->For(key, blockNo);
    // A record changes a few words of a unit's: whole runs that did not change are passed over, and
    // only the changed words are visited to write them.
    Words change;
    // Word i is bit i % 64 of masks[i / 64]. Passed-over runs leave their part of `change` unset,
    // so only words with a mask bit may be read from it.
    std::array<std::uint64_t, kMasks> masks{};
    for (std::size_t run = 0; run < kPaddedWords; run += kRun) {
      // The library's compare goes a vector at a time, which the word loop here would not.
      if (std::memcmp(&now[run], &base[run], kRun * sizeof(std::uint32_t)) == 0) continue;
      for (std::size_t i = run; i < run + kRun; ++i) {
        // The exclusive or keeps small changes small and lets the decoder apply it to the same
        // base: 100 to 103 is stored as 3, one byte, and 100 ^ 3 is 103 again.
        change[i] = now[i] ^ base[i];
        masks[i / 64] |= static_cast<std::uint64_t>(change[i] != 0) << (i % 64);
      }
    }
    PutVarint(out, key);
    for (std::uint64_t mask : masks) PutVarint(out, mask);
    for (std::size_t m = 0; m < kMasks; ++m) {
      // Goes through the set bits from the lowest up, and mask - 1 clears the one just handled:
      // 0b10100 gives 2, then 4. The decoder reads the changes in this same rising order.
      for (std::uint64_t mask = masks[m]; mask != 0; mask &= mask - 1) {
        const std::size_t i = m * 64 + static_cast<std::size_t>(std::countr_zero(mask));
        PutVarint(out, change[i]);
        // After the loop the base equals the whole of `now`, since the other words were already
        // the same; the next difference in this slot starts from there.
        base[i] = now[i];
      }
    }
  }
  // From here on the fields carry no tags of their own, so DecodeBlock must read them in exactly
  // this order.
  if (fields & kSkill) PutInt(out, record.skill);
  if (fields & kDamage) {
    PutInt(out, record.damage);
    *out++ = static_cast<std::uint8_t>(record.damageType);
  }
  if (fields & kInvoker) {
    PutInt(out, record.invoker->id);
    PutInt(out, record.invoker->number);
    PutInt(out, record.invoker->type);
  }
  if (fields & kDuration) PutInt(out, record.duration);
  if (fields & kHitCount) PutInt(out, record.hitCount);
  if (fields & kDistance) PutRaw(out, record.distToTarget);
  if (record.effect) {
    PutRaw(out, *record.effect);
  } else if (record.text >= 0) {
    PutInt(out, record.text);
  }
  block.used = static_cast<std::size_t>(out - block.bytes.get());
  ++block.records;
  ++_count;
}

// Replays one block from its first record, since a unit's state is the sum of the differences
// before it, and hands each Log to fn until fn returns false. It uses Bases of its own, so the
// ones Append is working with stay untouched.
template <class F>
void BattleLogger::DecodeBlock(std::size_t blockNo, F&& fn) const {
  const Block& block = *_blocks[blockNo];
  Bases bases;
  const std::uint8_t* in = block.bytes.get();
  for (std::size_t r = 0; r < block.records; ++r) {
    const auto category = *in++;
    const std::uint8_t fields = *in++;
    Log log;
    log.tick = GetInt(in);
    log.category = CategoryName(category);
    if (fields & kUnit) {
      const auto key = static_cast<std::uint32_t>(GetVarint(in));
      Words& base = bases.For(key, static_cast<std::uint32_t>(blockNo));
      std::array<std::uint64_t, kMasks> masks{};
      for (std::uint64_t& mask : masks) mask = GetVarint(in);
      // Going to kWords is enough: the padding is zero in both sides of each comparison and so has
      // no bits set.
      for (std::size_t i = 0; i < kWords; ++i) {
        if (masks[i / 64] >> (i % 64) & 1u) base[i] ^= static_cast<std::uint32_t>(GetVarint(in));
      }
      const ParameterComponent unit = FromWords(base);
      log.team = unit.team;
      // Names come from the battle's balance data, which stays the same for the whole battle.
      log.self = MakeName(unit);
      log.hp = unit.hp;
      log.parameter = unit;
    }
    if (fields & kSkill) log.skill = GetInt(in);
    if (fields & kDamage) {
      const int amount = GetInt(in);
      const auto type = static_cast<DamageType>(*in++);
      log.damage = std::to_string(amount) + "(" + DamageTypeName(type) + ")";
    }
    if (fields & kInvoker) {
      // Id, number and type are what a record stores of the invoker, and all that MakeName reads.
      ParameterComponent invoker;
      invoker.id = GetInt(in);
      invoker.number = GetInt(in);
      invoker.type = GetInt(in);
      log.invoker = MakeName(invoker);
    }
    if (fields & kDuration) log.duration = GetInt(in);
    if (fields & kHitCount) log.hitCount = GetInt(in);
    if (fields & kDistance) log.distToTarget = GetRaw<float>(in);
    if (fields & kMeta) {
      const auto kind = static_cast<Category>(category);
      // The same flag covers a status effect and a text, so the category decides which follows. A
      // record of another category that carried an effect would be read as a text number.
      if (kind == Category::StatusEffectAdded || kind == Category::StatusEffectRemoved) {
        log.metaData = ValueJson(GetRaw<StatusEffectData>(in)).dump();
      } else {
        const int text = GetInt(in);
        if (text >= 0 && static_cast<std::size_t>(text) < _texts.size()) log.metaData = _texts[text];
      }
    }
    if (!fn(std::move(log))) return;
  }
}

std::vector<BattleLogger::Log> BattleLogger::Records() const {
  std::vector<Log> logs;
  logs.reserve(_count);
  for (std::size_t b = 0; b < _blocks.size(); ++b) {
    DecodeBlock(b, [&logs](Log log) {
      logs.push_back(std::move(log));
      return true;
    });
  }
  return logs;
}

// Counts what is reserved, not what is filled: a block with one record counts for its full 256
// KiB.
std::size_t BattleLogger::MemoryBytes() const {
  std::size_t bytes = _blocks.size() * (Block::kBytes + sizeof(Block)) + _blocks.capacity() * sizeof(void*);
  bytes += _bases->words.capacity() * sizeof(Words) + _bases->block.capacity() * sizeof(std::uint32_t);
  for (const std::string& text : _texts) bytes += sizeof(std::string) + text.capacity();
  return bytes;
}

// ---- reports ----

void BattleLogger::OnCorrupted() {
  Record record;
  record.category = Category::Corrupted;
  record.tick = Tick();
  Append(record);
  // The record is appended first so that it closes the report. Unlike a failure, each corrupted
  // sync sends a report of its own.
  Report();
}

void BattleLogger::OnBattleFailed(const std::string& reason) {
  if (_failureReported) return;
  _failureReported = true;
  // The text goes in before the record so that its index is size - 1; in a started battle that is
  // 1, after the version.
  _texts.push_back(reason);
  Record record;
  record.category = Category::Failed;
  record.tick = Tick();
  record.text = static_cast<int>(_texts.size() - 1);
  Append(record);
  Report();
}

// The log so far, also what an earlier report sent; the log stays.
void BattleLogger::Report() {
  // Without a transport nothing is sent, and the records stay available in the log.
  if (_context.HasTransport()) _context.Transport().ReportCorruptBattle(ReportLines(_reportBytes));
}

std::vector<std::string> BattleLogger::ToJsonLines() const {
  std::vector<std::string> lines;
  lines.reserve(_count);
  for (std::size_t b = 0; b < _blocks.size(); ++b) {
    DecodeBlock(b, [&lines](const Log& log) {
      lines.push_back(ToJson(log));
      return true;
    });
  }
  return lines;
}

// Gives the whole log when its JSON fits in `bytes`, otherwise its first record, a marker and as
// many of the newest records as there is room for. Either way the lines run from oldest to newest.
std::vector<std::string> BattleLogger::ReportLines(std::size_t bytes) const {
  // What a text costs in the message beyond its characters: its field tag and length.
  constexpr std::size_t kFraming = 8;
  // The newest blocks, newest first, until they hold more than fits.
  std::vector<std::vector<std::string>> newest;
  std::size_t total = 0;
  // Testing b before the decrement lets the unsigned counter run down to block 0 and stop. Older
  // blocks are not decoded once the limit is passed.
  for (std::size_t b = _blocks.size(); b-- > 0 && total <= bytes;) {
    std::vector<std::string>& lines = newest.emplace_back();
    DecodeBlock(b, [&lines, &total](const Log& log) {
      lines.push_back(ToJson(log));
      total += lines.back().size() + kFraming;
      return true;
    });
  }
  std::vector<std::string> report;
  // The loop above can end within the limit only by running out of blocks, so `newest` holds the
  // complete log. Blocks are in reverse but their lines are not, hence only the outer loop runs
  // backwards.
  if (total <= bytes) {
    report.reserve(_count);
    for (auto it = newest.rbegin(); it != newest.rend(); ++it) {
      for (std::string& line : *it) report.push_back(std::move(line));
    }
    return report;
  }
  // Too much: the first record (the battle's start, with the version), a record saying how many
  // were left out, and the newest records, which lead up to what went wrong.
  std::string first;
  // Block 0 exists here, as an empty log has a total of 0 and has already returned. Returning
  // false stops after the first record.
  DecodeBlock(0, [&first](const Log& log) {
    first = ToJson(log);
    return false;
  });
  Log marker;
  marker.tick = Tick();
  marker.category = "truncated";
  marker.metaData = "left out 0000000000 of 0000000000 records";  // the longest it gets
  const std::size_t fixed = first.size() + ToJson(marker).size() + 2 * kFraming;
  // Guards against unsigned wrap-round: a limit of 100 with 300 fixed leaves 0, not a huge number.
  // The first record and the marker are sent even then.
  const std::size_t room = bytes > fixed ? bytes - fixed : 0;
  std::vector<std::string> kept;  // newest first, a run without gaps
  std::size_t used = 0;
  bool full = false;
  for (std::vector<std::string>& lines : newest) {
    for (auto it = lines.rbegin(); it != lines.rend() && !full; ++it) {
      // Stops at the first line that does not fit, even if an older one is shorter, so that no gap
      // appears. With room for 1000 and lines of 492, two are kept at 500 each and the third is
      // refused.
      full = used + it->size() + kFraming > room;
      if (!full) {
        used += it->size() + kFraming;
        kept.push_back(std::move(*it));
      }
    }
    if (full) break;
  }
  // The 1 is the first record, sent separately. It cannot also be among the kept ones: they are
  // the newest without gaps, and all of them together exceed the limit. Of 5000 records with 1200
  // kept, 3799 are left out.
  const std::size_t leftOut = _count - 1 - kept.size();
  marker.metaData = "left out " + std::to_string(leftOut) + " of " + std::to_string(_count) + " records";
  report.reserve(kept.size() + 2);
  report.push_back(std::move(first));
  report.push_back(ToJson(marker));
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) report.push_back(std::move(*it));
  return report;
}

// Writes the same keys in the same order for each record, so a field that the record did not carry
// shows the Log's default.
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

// Blanks some fields in a copy before writing the rest, so they read alike whatever the unit held.
// The side, for one, depends on the client, as each client of a Dual battle has its own team on
// the left.
std::string BattleLogger::ToString(const ParameterComponent& comp) {
  ParameterComponent shared = comp;
  shared.position = Int3::zero;
  shared.positionSmoothVel = {};
  shared.scaleSmoothVel = {};
  shared.orgDirection = 0.0f;
  shared.side = static_cast<SideType>(0);
  return ValueJson(shared).dump();
}

// Id 17 and number 2 give "17:2 - " followed by the card's key, or by the type's number when the
// balance data has no such card.
std::string BattleLogger::MakeName(const ParameterComponent& comp) const {
  const CardData* card = _context.Balance().FindCard(comp.type);
  return std::to_string(comp.id) + ":" + std::to_string(comp.number) + " - " +
         (card ? card->key : std::to_string(comp.type));
}

// ---- stats ----

BattleLogger::Stats& BattleLogger::StatsOf(int playerNo) {
  // Finds the player's entry or adds one with zero totals. Adding may move the others, so a
  // reference should be used up before the next call, as OnDamaged does.
  for (Stats& stats : _stats) {
    if (stats.playerNo == playerNo) return stats;
  }
  return _stats.emplace_back(Stats{playerNo, 0, 0, 0});
}

// Unlike StatsOf, adds nothing: a player without an entry gives nullptr.
const BattleLogger::Stats* BattleLogger::FindStats(int playerNo) const {
  for (const Stats& stats : _stats) {
    if (stats.playerNo == playerNo) return &stats;
  }
  return nullptr;
}

int BattleLogger::Total(int Stats::*field) const {
  int total = 0;
  // Players numbered 2 and above are left out of the sum, which also stops at the ends of int.
  for (const Stats& stats : _stats) total = stats.playerNo < 2 ? SaturatingAdd(total, stats.*field) : total;
  return total;
}

int BattleLogger::ValueOf(int playerNo, int Stats::*field) const {
  const Stats* stats = FindStats(playerNo);
  // A player who has no entry yet counts as 0.
  return stats ? stats->*field : 0;
}
