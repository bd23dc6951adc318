/*
 * Turns the timing JSON into a list of units sorted by key and looks units up in it by binary
 * search. Parse checks each entry and inserts it at its sorted place, so Find already works on the
 * half-filled table and doubles as the check for repeated keys. Optional clips, projectiles and
 * areas keep their defaults when absent, and the getters of UnitTiming turn such gaps into an
 * empty list or a fallback.
 */
#include "battle/simulation/UnitTimingTable.h"

#include <algorithm>
#include <string>

#include "battle/simulation/BattleDataJson.h"

namespace {

using battle_data_json::Reader;

// A name's position is its HitEventType value: Parse fills hitTimes by this index and GetHitTimes
// reads it by the enum. A new enum value below Max needs a name here.
constexpr const char* kHitClips[] = {"attack1", "skill1", "skill2"};
// Slot 0 belongs to skill 1, and so on.
constexpr const char* kSkillProjectiles[] = {"skillProjectile", "skill2Projectile", "skill3Projectile",
                                              "skill4Projectile"};

std::vector<float> ReadHitTimes(const Reader& entry, const char* clip) {
  std::vector<float> times;
  if (!entry.Has(clip)) return times;
  const Reader list = entry.Member(clip);
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const float time = list.At(i).Float();
    if (time < 0.0f) list.At(i).Fail("a hit time before the animation starts");
    // Equal times pass, so 0.3, 0.3 is two hits at one moment.
    if (!times.empty() && time < times.back()) list.At(i).Fail("hit times must be in order");
    times.push_back(time);
  }
  return times;
}

UnitTiming::Projectile ReadProjectile(const Reader& entry, const char* name) {
  UnitTiming::Projectile projectile;
  if (!entry.Has(name)) return projectile;
  const Reader record = entry.Member(name);
  projectile.present = true;
  projectile.speed = record.Member("speed").Float();
  projectile.height = record.Member("height").Float();
  // Written as a negation so that not-a-number is refused as well.
  if (!(projectile.speed > 0.0f)) record.Member("speed").Fail("a projectile needs a speed above 0");
  return projectile;
}

}  // namespace

const std::vector<float>& UnitTiming::GetHitTimes(HitEventType type) const {
  // Static, so the returned reference stays valid after the call.
  static const std::vector<float> none;
  const int index = static_cast<int>(type);
  return index >= 0 && index < static_cast<int>(hitTimes.size()) ? hitTimes[static_cast<std::size_t>(index)] : none;
}

const UnitTiming::Projectile& UnitTiming::GetProjectile(int skill) const {
  const bool ownSlot = skill >= 1 && skill <= static_cast<int>(skillProjectiles.size());
  // With art only for skill 1, skill 3 finds its own slot empty and gets skill 1's. Skill 7 starts
  // from the default attack's and takes the same way out. The fallback itself may be absent, so
  // callers have to check present.
  const Projectile& chosen = ownSlot ? skillProjectiles[static_cast<std::size_t>(skill - 1)] : projectile;
  if (chosen.present) return chosen;
  return skill <= 0 ? projectile : skillProjectiles[0];
}

UnitTimingTable UnitTimingTable::Parse(std::string_view json, std::string_view source) {
  const nlohmann::json document = Reader::ParseText(json, source);
  const Reader units = Reader(document, std::string(source), "").Member("units");
  UnitTimingTable table;
  for (std::size_t i = 0; i < units.Size(); ++i) {
    const Reader entry = units.At(i);
    UnitTiming unit;
    unit.key = entry.Member("key").String();
    if (unit.key.empty()) entry.Member("key").Fail("an empty key");
    if (table.Find(unit.key)) entry.Fail("a second entry for \"" + unit.key + "\"");
    for (std::size_t clip = 0; clip < unit.hitTimes.size(); ++clip) unit.hitTimes[clip] = ReadHitTimes(entry, kHitClips[clip]);
    unit.projectile = ReadProjectile(entry, "projectile");
    for (std::size_t skill = 0; skill < unit.skillProjectiles.size(); ++skill) {
      unit.skillProjectiles[skill] = ReadProjectile(entry, kSkillProjectiles[skill]);
    }
    if (entry.Has("aoe")) {
      const Reader aoe = entry.Member("aoe");
      unit.aoe.body = aoe.Member("body").Bool();
      unit.aoe.explosion = aoe.Member("explosion").Bool();
    }
    // The place is found while unit.key is still intact; the insert then moves the unit away.
    const auto at = std::lower_bound(table._units.begin(), table._units.end(), unit.key,
                                     [](const UnitTiming& u, const std::string& key) { return u.key < key; });
    table._units.insert(at, std::move(unit));
  }
  return table;
}

const UnitTiming* UnitTimingTable::Find(std::string_view key) const {
  const auto at = std::lower_bound(_units.begin(), _units.end(), key,
                                   [](const UnitTiming& u, std::string_view k) { return u.key < k; });
  // lower_bound gives the first key not below the wanted one, which may be a different key. The
  // pointer leads into the table and must not outlive it.
  return at != _units.end() && at->key == key ? &*at : nullptr;
}
