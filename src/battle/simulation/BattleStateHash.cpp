/*
 * Reduces the state of a battle to one 64-bit number that clients can compare, whichever side each
 * of them shows Red on. Compute settles the point of view, orders the entities by creation serial
 * and numbers them, then feeds the battle's own counters and each entity's records to the hasher.
 * Every record first passes through Canonical, which mirrors positions and drops what belongs to
 * one client, and entity references are hashed as those numbers instead of raw handles. The result
 * depends on the order of every word fed in, so the type list, the field order and the sequence in
 * Compute must be the same on all clients being compared.
 */
#include "battle/simulation/BattleStateHash.h"

#include <algorithm>
#include <bit>
#include <type_traits>
#include <utility>
#include <vector>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/ECSExtensions.h"
#include "battle/simulation/RecordFields.h"
#include "battle/simulation/components/AoeComponent.h"
#include "battle/simulation/components/AttackHitComponent.h"
#include "battle/simulation/components/DamageComponent.h"
#include "battle/simulation/components/DestroyComponent.h"
#include "battle/simulation/components/GlobalStatusEffectComponent.h"
#include "battle/simulation/components/HealComponent.h"
#include "battle/simulation/components/HitEventBufferElement.h"
#include "battle/simulation/components/HitTargetData.h"
#include "battle/simulation/components/Lane.h"
#include "battle/simulation/components/MinionSpawnTaskData.h"
#include "battle/simulation/components/NexusActionBufferElement.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/PlayerComponent.h"
#include "battle/simulation/components/PostStatusEffectComponent.h"
#include "battle/simulation/components/ProjectileComponent.h"
#include "battle/simulation/components/ReshapeAbilityComponent.h"
#include "battle/simulation/components/ReviveComponent.h"
#include "battle/simulation/components/SkillBufferData.h"
#include "battle/simulation/components/SkillHitComponent.h"
#include "battle/simulation/components/SkillMoveBufferData.h"
#include "battle/simulation/components/SkillMoveDamageTargetData.h"
#include "battle/simulation/components/SpawnerComponent.h"
#include "battle/simulation/components/SpellComponent.h"
#include "battle/simulation/components/TeamComponent.h"
#include "battle/simulation/components/UnitTags.h"
#include "platform/ecs/World.h"

namespace {

using ecs::Entity;
using ecs::World;

// Carries the component types as a pack, so that collecting entities and hashing them run over the
// same list.
template <class... T>
struct TypeList {};

// In this order, each after its entity's creation rank.
using HashedTypes =
    TypeList<ParameterComponent, HeroTag, NexusTag, DeadTag, InstantKillTag, ReviveComponent, PlayerComponent,
             TeamComponent, SpawnerComponent, SpellComponent, AttackHitComponent, SkillHitComponent, DamageComponent,
             HealComponent, AoeComponent, ProjectileComponent, PostStatusEffectComponent, ReshapeAbilityComponent,
             GlobalStatusEffectComponent, DestroyComponent, ecs::Buffer<Lane>, ecs::Buffer<NexusActionBufferElement>,
             ecs::Buffer<MinionSpawnTaskData>, ecs::Buffer<StatusEffectData>, ecs::Buffer<SkillBufferData>,
             ecs::Buffer<SkillMoveBufferData>, ecs::Buffer<SkillMoveDamageTargetData>, ecs::Buffer<HitTargetData>,
             ecs::Buffer<HitEventBufferElement>>;

// Red's view: in a Dual battle where this client stands Red on the right, everything is mirrored.
struct Frame {
  bool mirrored = false;
  std::int32_t axisSum = 0;  // left nexus x + right nexus x

  std::int32_t X(std::int32_t x) const {
    // Reflects x about the midpoint of the two nexuses: with nexuses at 100 and 1100 the sum is
    // 1200, so 300 becomes 900 and each nexus lands on the other's place. The subtraction is
    // unsigned because it may wrap, which signed arithmetic does not allow.
    return mirrored ? static_cast<std::int32_t>(static_cast<std::uint32_t>(axisSum) - static_cast<std::uint32_t>(x))
                    : x;
  }
  Int3 Position(Int3 p) const { return {X(p.x), p.y, p.z}; }
  SideType Side(SideType side) const {
    if (!mirrored) return side;
    return side == SideType::Left ? SideType::Right : SideType::Left;
  }
  float Direction(float direction) const { return mirrored ? -direction : direction; }
};

// Each record as every client sees it; what is only this client's is zeroed.
template <class T>
T Canonical(T value, const Frame&) {
  // Records without an overload below go in unchanged. A type that gains a position, side or
  // direction needs its own overload, or mirrored clients would hash different values for the same
  // state.
  return value;
}
ParameterComponent Canonical(ParameterComponent unit, const Frame& frame) {
  unit.side = frame.Side(unit.side);
  unit.position = frame.Position(unit.position);
  unit.orgDirection = frame.Direction(unit.orgDirection);
  unit.positionSmoothVel = {};
  unit.scaleSmoothVel = {};
  return unit;
}
PlayerComponent Canonical(PlayerComponent player, const Frame& frame) {
  // Starts from a default record and copies only the shared fields, so a field added to
  // PlayerComponent stays out of the hash until it is listed here. The unit record above works the
  // other way round: its new fields are hashed unless cleared.
  PlayerComponent shared;
  shared.entity = player.entity;
  shared.teamEntity = player.teamEntity;
  shared.playerNo = player.playerNo;
  shared.team = player.team;
  shared.side = frame.Side(player.side);
  shared.energyChargeGauge = player.energyChargeGauge;
  return shared;
}
Lane Canonical(Lane lane, const Frame& frame) {
  // Mirroring reverses the order of the two ends, so they are swapped to keep the lower one first:
  // with a sum of 1200, the range 100 to 400 becomes 800 to 1100.
  if (frame.mirrored) lane.range = {frame.X(lane.range.y), frame.X(lane.range.x)};
  return lane;
}
SpawnerComponent Canonical(SpawnerComponent spawner, const Frame& frame) {
  // An unused custom position is left as stored; mirroring it would turn equal leftovers on two
  // clients into different values.
  if (spawner.useCustomPos) spawner.customPos = frame.Position(spawner.customPos);
  return spawner;
}
SkillHitComponent Canonical(SkillHitComponent hit, const Frame& frame) {
  hit.primaryTargetPos = frame.Position(hit.primaryTargetPos);
  return hit;
}
AoeComponent Canonical(AoeComponent aoe, const Frame& frame) {
  aoe.position = frame.Position(aoe.position);
  return aoe;
}
ProjectileComponent Canonical(ProjectileComponent projectile, const Frame& frame) {
  projectile.position = frame.Position(projectile.position);
  projectile.startPos = frame.Position(projectile.startPos);
  projectile.endPos = frame.Position(projectile.endPos);
  return projectile;
}
StatusEffectData Canonical(StatusEffectData effect, const Frame&) {
  effect.id = 0;  // numbered per client, for the presentation only
  return effect;
}

// 64-bit FNV-1a over 32-bit little-endian words.
class Hasher {
 public:
  explicit Hasher(std::vector<std::pair<Entity, std::uint32_t>> ranks) : _ranks(std::move(ranks)) {}

  // Takes the bytes from the lowest up by shifting, so the result does not depend on the byte
  // order of the machine.
  void Word(std::uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) {
      _hash ^= (word >> shift) & 0xFFu;
      _hash *= 0x100000001B3ull;
    }
  }

  template <class T>
  void Value(const T& value) {
    // bool has to be tested before the integral branch, because it is an integral type too and
    // would fail the size assertion there.
    if constexpr (std::is_same_v<T, bool>) {
      Word(value ? 1u : 0u);
    } else if constexpr (std::is_same_v<T, float>) {
      // The exact bits are hashed, with no rounding or tolerance, so clients must compute their
      // floats identically.
      Word(std::bit_cast<std::uint32_t>(value));
    } else if constexpr (std::is_enum_v<T>) {
      Word(static_cast<std::uint32_t>(static_cast<std::underlying_type_t<T>>(value)));
    } else if constexpr (std::is_integral_v<T>) {
      static_assert(sizeof(T) == 4, "records hold 32-bit integers");
      Word(static_cast<std::uint32_t>(value));
    } else if constexpr (std::is_same_v<T, Entity>) {
      // Handles are replaced by ranks, so two clients that gave the same unit different handles
      // still agree on what a record refers to.
      Word(Rank(value));
    } else if constexpr (std::is_same_v<T, Int2>) {
      Value(value.x), Value(value.y);
    } else if constexpr (std::is_same_v<T, Int3>) {
      Value(value.x), Value(value.y), Value(value.z);
    } else if constexpr (std::is_same_v<T, eng::Vector3>) {
      Value(value.x), Value(value.y), Value(value.z);
    } else {
      // Any other type is walked field by field through its RecordFields listing, and nested
      // records recurse until one of the branches above applies. A type without a listing does not
      // compile.
      RecordFields<T>::Visit([&](const char*, auto member) { Value(value.*member); });
    }
  }

  std::uint64_t Result() const { return _hash; }

 private:
  // 1-based among the hashed entities; 0 for the null entity and for one that is gone.
  std::uint32_t Rank(Entity entity) const {
    // The binary search relies on the order by index, then version, that Compute sorts into. It
    // stops at the first entry not below the key, which may be another entity, such as a later
    // version in the same index, so equality is checked before the rank is used.
    auto found = std::lower_bound(_ranks.begin(), _ranks.end(), entity, [](const auto& entry, Entity key) {
      return std::pair(entry.first.index, entry.first.version) < std::pair(key.index, key.version);
    });
    return found != _ranks.end() && found->first == entity ? found->second : 0u;
  }

  std::vector<std::pair<Entity, std::uint32_t>> _ranks;  // by index and version
  std::uint64_t _hash = 0xCBF29CE484222325ull;
};

// Gives plain components and buffers one interface, so the code that goes through the type list
// need not tell them apart.
template <class T>
struct Storage {
  static ecs::Query Select(World& world) { return world.CreateQuery(ecs::With<T>{}); }
  static bool Has(const World& world, Entity entity) { return world.Has<T>(entity); }
  static void Hash(const World& world, Entity entity, const Frame& frame, Hasher& hasher) {
    // An empty tag has no value to read; its presence is already recorded by the kind word that
    // HashEntity writes first.
    if constexpr (!std::is_empty_v<T>) hasher.Value(Canonical(world.Get<T>(entity), frame));
  }
};

template <class T>
struct Storage<ecs::Buffer<T>> {
  static ecs::Query Select(World& world) { return world.CreateQuery(ecs::With<ecs::Buffer<T>>{}); }
  static bool Has(const World& world, Entity entity) { return world.HasBuffer<T>(entity); }
  static void Hash(const World& world, Entity entity, const Frame& frame, Hasher& hasher) {
    const ecs::DynamicBuffer<T> buffer = world.GetBuffer<T>(entity);
    // The length goes in before the elements, so an empty buffer differs from an absent one and
    // the end of the elements is marked.
    hasher.Value(buffer.Length());
    for (const T& element : buffer) hasher.Value(Canonical(element, frame));
  }
};

// Lists each entity that has at least one hashed type, once, in order of creation serial. An
// entity turns up in the query of every type it has, and unique drops only neighbours, so the sort
// must come first.
template <class... T>
std::vector<Entity> HashedEntities(World& world, TypeList<T...>) {
  std::vector<std::pair<std::uint64_t, Entity>> bySerial;
  auto collect = [&](ecs::Query query) {
    for (Entity entity : query.Entities()) bySerial.emplace_back(world.Serial(entity), entity);
  };
  (collect(Storage<T>::Select(world)), ...);
  std::sort(bySerial.begin(), bySerial.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  bySerial.erase(std::unique(bySerial.begin(), bySerial.end(),
                             [](const auto& a, const auto& b) { return a.first == b.first; }),
                 bySerial.end());
  std::vector<Entity> entities;
  entities.reserve(bySerial.size());
  for (const auto& entry : bySerial) entities.push_back(entry.second);
  return entities;
}

template <class... T>
void HashEntity(const World& world, Entity entity, const Frame& frame, Hasher& hasher, TypeList<T...>) {
  std::uint32_t kind = 0;
  auto hashOne = [&](auto storage) {
    using S = decltype(storage);
    // Counts before the presence test, so a type's number is its place in the list whatever the
    // entity has. A unit with ParameterComponent and NexusTag but no HeroTag gives 1, the
    // parameter fields, then 3.
    ++kind;
    if (!S::Has(world, entity)) return;
    hasher.Word(kind);
    S::Hash(world, entity, frame, hasher);
  };
  (hashOne(Storage<T>{}), ...);
}

// The axis sum is worked out only for a mirrored view; otherwise it stays 0 and is not used. A
// nexus that cannot be found adds nothing to the sum.
Frame RedOnTheLeft(BattleContext& context) {
  const Battle& battle = context.GetBattle();
  Frame frame;
  frame.mirrored = battle.Type() == BattleType::Dual && battle.GetSide(TeamType::Red) == SideType::Right;
  if (!frame.mirrored) return frame;
  World& world = context.EntityWorld();
  std::uint32_t sum = 0;
  for (SideType side : {SideType::Left, SideType::Right}) {
    const Entity nexus = ECSExtensions::FindNexus(world, side);
    if (!nexus.IsNull()) sum += static_cast<std::uint32_t>(world.Get<ParameterComponent>(nexus).position.x);
  }
  frame.axisSum = static_cast<std::int32_t>(sum);
  return frame;
}

}  // namespace

std::uint64_t BattleStateHash::Compute(BattleContext& context) {
  World& world = context.EntityWorld();
  const Battle& battle = context.GetBattle();
  const Frame frame = RedOnTheLeft(context);

  const std::vector<Entity> entities = HashedEntities(world, HashedTypes{});
  std::vector<std::pair<Entity, std::uint32_t>> ranks;
  ranks.reserve(entities.size());
  for (std::size_t i = 0; i < entities.size(); ++i) ranks.emplace_back(entities[i], static_cast<std::uint32_t>(i + 1));
  // The ranks are fixed by creation order before this sort, which only rearranges the pairs for
  // the lookup. The entities list keeps its creation order for the loop below.
  std::sort(ranks.begin(), ranks.end(), [](const auto& a, const auto& b) {
    return std::pair(a.first.index, a.first.version) < std::pair(b.first.index, b.first.version);
  });

  Hasher hasher(std::move(ranks));
  // These values belong to the battle and not to an entity, so a difference in the random state
  // shows even while all units still match.
  hasher.Value(battle.Tick());
  hasher.Word(battle.RandomState());
  hasher.Value(battle.Wave());
  hasher.Value(battle.WaveStartTick());
  hasher.Value(battle.IdSeed());
  hasher.Word(static_cast<std::uint32_t>(entities.size()));
  for (std::size_t i = 0; i < entities.size(); ++i) {
    // The rank opens each entity's part and separates it from the one before, whose number of
    // records varies. It is the same number that references to this entity are hashed as.
    hasher.Word(static_cast<std::uint32_t>(i + 1));
    HashEntity(world, entities[i], frame, hasher, HashedTypes{});
  }
  return hasher.Result();
}
