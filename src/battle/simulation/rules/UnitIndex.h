#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "battle/simulation/components/ParameterComponent.h"
#include "foundation/BattleTypes.h"
#include "platform/ecs/Entity.h"

namespace ecs {
class Query;
class World;
}  // namespace ecs

// The living units of the live-unit query, by team, sorted along the battlefield's one axis, so
// the searches that look at units near a point or ahead of a unit visit only those. Entries are
// ordered by x, then id, number and player number (UnitComparer) and last by creation serial, the
// query's own order: among equals a search meets units in the order a walk of the query would.
//
// The index follows the world by itself: it watches the unit records' writes and the query's
// matches, and catches up at the start of every search. It only narrows where to look; every
// search still tests the unit's current record with the rule's own test.
class UnitIndex {
 public:
  struct Entry {
    int x = 0;
    int id = 0;
    int number = 0;
    int playerNo = 0;
    std::uint64_t serial = 0;
    ecs::Entity entity;
    // Kept current too, so a healer's search passes over the unhurt without reading their records.
    int hp = 0;
    int maxHp = 0;
  };
  // The units of one team, nexus apart from the others.
  struct Group {
    TeamType team = TeamType::Red;
    bool nexus = false;
    std::vector<Entry> entries;
  };

  UnitIndex() = default;
  UnitIndex(const UnitIndex&) = delete;
  UnitIndex& operator=(const UnitIndex&) = delete;

  // Follows `units` (a query over ParameterComponent) of `world` from now on; both outlive it.
  void Bind(ecs::World& world, const ecs::Query& units);

  // Catches up with the world; false when no ordering along x can stand for the rules' distances
  // (positions so far apart that the wrapping distance does not grow with the gap), and then the
  // searches must look at every unit.
  bool Refresh();
  const std::vector<Group>& Groups() const { return _groups; }
  // Whether every distance from x to an indexed unit is its plain gap.
  bool Covers(int x) const;

  // A unit a search found, with what its list is sorted by copied out of the record.
  struct Candidate {
    int hp = 0;  // for a list by hit points; 0 otherwise
    int id = 0;
    int number = 0;
    int playerNo = 0;
    std::uint64_t serial = 0;
    const ParameterComponent* unit = nullptr;
  };
  // A search's scratch list of units found.
  std::vector<Candidate>& Candidates() { return _candidates; }

  // The first entry with x at least `x`, and the first with x above it.
  static std::size_t LowerBound(const Group& group, int x);
  static std::size_t UpperBound(const Group& group, int x);

 private:
  struct Member {
    bool indexed = false;
    bool nexus = false;
    TeamType team = TeamType::Red;
    Entry entry;
  };

  void Rebuild();
  void Insert(std::uint32_t index, const ParameterComponent& unit, std::uint64_t serial);
  void Erase(std::uint32_t index);
  void Update(std::uint32_t index);
  Group& GroupOf(TeamType team, bool nexus);
  void Measure();

  ecs::World* _world = nullptr;
  const ecs::Query* _units = nullptr;
  std::uint64_t _generation = ~std::uint64_t{0};
  std::vector<ecs::Entity> _members;  // the query's matches as last seen, in its order
  std::vector<Member> _byIndex;       // by entity index
  std::vector<Group> _groups;
  std::vector<std::uint32_t> _written;
  std::vector<Candidate> _candidates;
  std::int64_t _minX = 0;
  std::int64_t _maxX = 0;
};
