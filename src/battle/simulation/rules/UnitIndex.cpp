/*
 * Keeps units in per-team lists sorted by x and repairs them from what changed in the world.
 * Refresh first settles who joined or left, then replays the written records through Update, and
 * last measures the outer x bounds that it and Covers test. Each unit's slot in _byIndex holds a
 * copy of its list entry, and that copy is the key by which the entry is found again, so the two
 * must change together.
 */
#include "battle/simulation/rules/UnitIndex.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/ecs/World.h"

namespace {

// The serial settles ties between units alike in all else, so a binary search with a stored entry
// lands on that very entry. Hit points take no part, so they can change without moving it.
bool Before(const UnitIndex::Entry& a, const UnitIndex::Entry& b) {
  if (a.x != b.x) return a.x < b.x;
  if (a.id != b.id) return a.id < b.id;
  if (a.number != b.number) return a.number < b.number;
  if (a.playerNo != b.playerNo) return a.playerNo < b.playerNo;
  return a.serial < b.serial;
}

UnitIndex::Entry EntryOf(const ParameterComponent& unit, std::uint64_t serial, ecs::Entity entity) {
  return UnitIndex::Entry{unit.position.x, unit.id, unit.number, unit.playerNo, serial, entity, unit.hp, unit.maxHp};
}

bool IsNexus(const ParameterComponent& unit) { return unit.unitType == UnitType::Nexus; }

}  // namespace

void UnitIndex::Bind(ecs::World& world, const ecs::Query& units) {
  _world = &world;
  _units = &units;
  world.TrackWrites<ParameterComponent>();
  // With no members remembered and a generation reset to all ones, nothing known from an earlier
  // binding counts as a current match.
  _generation = ~std::uint64_t{0};
  _members.clear();
}

bool UnitIndex::Refresh() {
  const std::uint64_t generation = _units->Generation();
  // Without a usable list of writes there is nothing to replay, so everything is read anew.
  if (!_world->TakeWrites<ParameterComponent>(_written)) {
    Rebuild();
    _generation = generation;
  } else {
    if (generation != _generation) {
      // Who joined and who left: both lists are in creation order, so one merge finds them.
      ecs::Snapshot now = _units->Entities();
      // The generation can differ while the matches are the same; the merge is then skipped.
      if (!std::equal(now.begin(), now.end(), _members.begin(), _members.end())) {
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < _members.size() || j < now.Size()) {
          // The serial comes from the slot, not the world, as the entity may be gone. A list that
          // has run out counts as the largest serial, so the other drains. With members 3, 5, 8
          // and matches 3, 8, 9, the merge erases 5 and inserts 9. Going by serial also erases a
          // departed unit before a later one reusing its index overwrites the slot.
          const std::uint64_t was =
              i < _members.size() ? _byIndex[static_cast<std::uint32_t>(_members[i].index)].entry.serial
                                  : std::numeric_limits<std::uint64_t>::max();
          const std::uint64_t is = j < now.Size() ? _world->Serial(now[j]) : std::numeric_limits<std::uint64_t>::max();
          if (was == is) {
            ++i;
            ++j;
          } else if (was < is) {
            Erase(static_cast<std::uint32_t>(_members[i++].index));
          } else {
            const ecs::Entity entity = now[j++];
            Insert(static_cast<std::uint32_t>(entity.index), _world->Get<ParameterComponent>(entity), is);
          }
        }
        _members.assign(now.begin(), now.end());
      }
      _generation = generation;
    }
    // Membership is settled first, so writes to units that left are skipped and those to units
    // just inserted find nothing to change.
    for (std::uint32_t index : _written) Update(index);
  }
  Measure();
  // The empty case must be tested first: its bounds are the extremes of 64 bits, and subtracting
  // them would overflow.
  return _minX > _maxX || _maxX - _minX <= std::numeric_limits<std::int32_t>::max();
}

bool UnitIndex::Covers(int x) const {
  if (_minX > _maxX) return true;
  // Widened to 64 bits so the gap itself cannot wrap: from -2000000000 to 1000000000 is
  // 3000000000, above the 32-bit maximum, so the answer is false.
  const std::int64_t low = std::min<std::int64_t>(_minX, x);
  const std::int64_t high = std::max<std::int64_t>(_maxX, x);
  return high - low <= std::numeric_limits<std::int32_t>::max();
}

std::size_t UnitIndex::LowerBound(const Group& group, int x) {
  return static_cast<std::size_t>(
      std::partition_point(group.entries.begin(), group.entries.end(), [x](const Entry& e) { return e.x < x; }) -
      group.entries.begin());
}

// Paired with LowerBound this gives a half-open range: among x values 10, 20, 20, 30, the bounds
// for 20 are 1 and 3.
std::size_t UnitIndex::UpperBound(const Group& group, int x) {
  return static_cast<std::size_t>(
      std::partition_point(group.entries.begin(), group.entries.end(), [x](const Entry& e) { return e.x <= x; }) -
      group.entries.begin());
}

void UnitIndex::Rebuild() {
  for (Group& group : _groups) group.entries.clear();
  // Slots outlive their units, so each is marked empty before the current matches fill theirs.
  for (Member& member : _byIndex) member.indexed = false;
  ecs::Snapshot now = _units->Entities();
  for (ecs::Entity entity : now) {
    const ParameterComponent unit = _world->Get<ParameterComponent>(entity);
    const auto index = static_cast<std::uint32_t>(entity.index);
    if (index >= _byIndex.size()) _byIndex.resize(index + 1);
    Member& member = _byIndex[index];
    member = Member{true, IsNexus(unit), unit.team, EntryOf(unit, _world->Serial(entity), entity)};
    GroupOf(member.team, member.nexus).entries.push_back(member.entry);
  }
  // Entries were appended in query order; one sort per group restores the order the binary
  // searches rely on.
  for (Group& group : _groups) std::sort(group.entries.begin(), group.entries.end(), Before);
  _members.assign(now.begin(), now.end());
}

void UnitIndex::Insert(std::uint32_t index, const ParameterComponent& unit, std::uint64_t serial) {
  if (index >= _byIndex.size()) _byIndex.resize(index + 1);
  // Taken after the resize, which may move the slots.
  Member& member = _byIndex[index];
  member = Member{true, IsNexus(unit), unit.team, EntryOf(unit, serial, _world->EntityAt(index))};
  std::vector<Entry>& entries = GroupOf(member.team, member.nexus).entries;
  entries.insert(std::upper_bound(entries.begin(), entries.end(), member.entry, Before), member.entry);
}

// Looks the entry up by the stored copy, not the current record, which may already hold another
// position or team. A slot that is not indexed is left alone.
void UnitIndex::Erase(std::uint32_t index) {
  Member& member = _byIndex[index];
  if (!member.indexed) return;
  member.indexed = false;
  std::vector<Entry>& entries = GroupOf(member.team, member.nexus).entries;
  const auto at = std::lower_bound(entries.begin(), entries.end(), member.entry, Before);
  if (at != entries.end() && at->serial == member.entry.serial) entries.erase(at);
}

// A unit's record was written: it moves in the index when its place or group changed.
void UnitIndex::Update(std::uint32_t index) {
  if (index >= _byIndex.size() || !_byIndex[index].indexed) return;
  Member& member = _byIndex[index];
  const ParameterComponent& unit = *_world->Find<ParameterComponent>(member.entry.entity);
  const Entry now = EntryOf(unit, member.entry.serial, member.entry.entity);
  if (member.team == unit.team && member.nexus == IsNexus(unit) && now.x == member.entry.x &&
      now.id == member.entry.id && now.number == member.entry.number && now.playerNo == member.entry.playerNo) {
    if (now.hp == member.entry.hp && now.maxHp == member.entry.maxHp) return;
    // Same place: the hit points are brought up to date where the entry stands.
    std::vector<Entry>& entries = GroupOf(member.team, member.nexus).entries;
    // The search uses the old copy, and only then are the list and the slot both replaced.
    const auto at = std::lower_bound(entries.begin(), entries.end(), member.entry, Before);
    if (at != entries.end() && at->serial == member.entry.serial) *at = now;
    member.entry = now;
    return;
  }
  if (member.team == unit.team && member.nexus == IsNexus(unit)) {
    // A step along the lane passes a few neighbours at most: the entry moves past just those,
    // which leaves the order that taking it out and putting it back would.
    std::vector<Entry>& entries = GroupOf(member.team, member.nexus).entries;
    const auto at = std::lower_bound(entries.begin(), entries.end(), member.entry, Before);
    if (at != entries.end() && at->serial == member.entry.serial) {
      auto i = static_cast<std::size_t>(at - entries.begin());
      // The entry is out of order until the swaps finish, and at most one loop moves it. With x
      // values 10, 20, 30, a unit going from 10 to 25 swaps past 20 and stops before 30.
      entries[i] = now;
      for (; i > 0 && Before(entries[i], entries[i - 1]); --i) std::swap(entries[i], entries[i - 1]);
      for (; i + 1 < entries.size() && Before(entries[i + 1], entries[i]); ++i) std::swap(entries[i], entries[i + 1]);
      member.entry = now;
      return;
    }
  }
  // Reached when the team or nexus kind changed, or the entry was not found. Erase needs the old
  // team and entry, so it runs before Insert overwrites them; the serial stays the same.
  const std::uint64_t serial = member.entry.serial;
  Erase(index);
  Insert(index, unit, serial);
}

UnitIndex::Group& UnitIndex::GroupOf(TeamType team, bool nexus) {
  for (Group& group : _groups) {
    if (group.team == team && group.nexus == nexus) return group;
  }
  // Adding a group may move the others, so a reference from an earlier call does not survive this.
  return _groups.emplace_back(Group{team, nexus, {}});
}

void UnitIndex::Measure() {
  // Starting from inverted bounds leaves the minimum above the maximum when no unit is indexed,
  // which Refresh and Covers read as empty.
  _minX = std::numeric_limits<std::int64_t>::max();
  _maxX = std::numeric_limits<std::int64_t>::min();
  for (const Group& group : _groups) {
    if (group.entries.empty()) continue;
    // Groups are sorted by x, so their ends are enough.
    _minX = std::min<std::int64_t>(_minX, group.entries.front().x);
    _maxX = std::max<std::int64_t>(_maxX, group.entries.back().x);
  }
}
