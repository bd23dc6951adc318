/*
 * Turns the text of a layout document into a BattleLayout, or fails at the first member that
 * breaks a rule. Parse walks the document from the top with Readers, each carrying the path that a
 * failure names, and checks each part soon after reading it. The local helpers translate names to
 * enum values, compare mirrored points and look up spawn points already read.
 */
#include "battle/simulation/BattleLayout.h"

#include <string>

#include "battle/simulation/BattleDataJson.h"

namespace {

using battle_data_json::Reader;

SideType ReadSide(const Reader& reader) {
  const std::string name = reader.String();
  if (name == "Left") return SideType::Left;
  if (name == "Right") return SideType::Right;
  reader.Fail("\"" + name + "\" is not a side (Left, Right)");
}

SpawnLoc ReadSpawnType(const Reader& reader) {
  const std::string name = reader.String();
  if (name == "Front") return SpawnLoc::Front;
  if (name == "Back") return SpawnLoc::Back;
  reader.Fail("\"" + name + "\" is not a spawn type (Front, Back)");
}

// Exactly: the two clients of a Dual battle must see exact mirror images.
bool IsMirror(eng::Vector3 a, eng::Vector3 b) { return a.x == -b.x && a.y == b.y && a.z == b.z; }

// The pointer goes into the vector and may be stale after a push_back, so Parse holds on to
// results only once the list is complete.
const SpawnLocation* FindSpawn(const std::vector<SpawnLocation>& locations, SideType side, SpawnLoc type) {
  for (const SpawnLocation& location : locations) {
    if (location.side == side && location.type == type) return &location;
  }
  return nullptr;
}

}  // namespace

BattleLayout BattleLayout::Parse(std::string_view json, std::string_view source) {
  // Readers hold a reference to their JSON, so the document must outlive root and the readers
  // taken from it.
  const nlohmann::json document = Reader::ParseText(json, source);
  const Reader root(document, std::string(source), "");
  BattleLayout layout;

  const Reader nexus = root.Member("nexusLocations");
  if (nexus.Size() != 2) nexus.Fail("needs two entries, Left then Right");
  layout.nexusLocations = {nexus.At(0).Vector(), nexus.At(1).Vector()};
  // An x of 0 fails as well. A Left nexus at (-6, 1, 0) needs the Right one at (6, 1, 0).
  if (!(layout.nexusLocations[0].x < 0.0f) || !IsMirror(layout.nexusLocations[1], layout.nexusLocations[0])) {
    nexus.Fail("the Left nexus stands at x < 0 and the Right one is its mirror image about x = 0");
  }

  const Reader spawns = root.Member("spawnLocations");
  for (std::size_t i = 0; i < spawns.Size(); ++i) {
    const Reader entry = spawns.At(i);
    SpawnLocation location;
    location.side = ReadSide(entry.Member("side"));
    location.type = ReadSpawnType(entry.Member("type"));
    location.position = entry.Member("position").Vector();
    if (FindSpawn(layout.spawnLocations, location.side, location.type)) entry.Fail("a second spawn point of its side and type");
    layout.spawnLocations.push_back(location);
  }
  // Duplicates were refused above, so passing this loop leaves exactly four points: one Front and
  // one Back for each side.
  for (SpawnLoc type : {SpawnLoc::Front, SpawnLoc::Back}) {
    const SpawnLocation* left = FindSpawn(layout.spawnLocations, SideType::Left, type);
    const SpawnLocation* right = FindSpawn(layout.spawnLocations, SideType::Right, type);
    const std::string name = type == SpawnLoc::Front ? "Front" : "Back";
    if (!left || !right) spawns.Fail("needs a " + name + " spawn point on each side");
    // Set-up moves x from the nexus; the rest must mirror.
    if (left->position.y != right->position.y || left->position.z != right->position.z) {
      spawns.Fail("the " + name + " spawn points of the two sides differ in y or z");
    }
  }

  const Reader lanes = root.Member("lanes");
  if (lanes.Size() == 0) lanes.Fail("needs at least one lane");
  for (std::size_t i = 0; i < lanes.Size(); ++i) layout.lanes.push_back(lanes.At(i).Float());

  layout.flyingHeight = root.Member("flyingHeight").Float();

  const Reader settings = root.Member("battleSettings");
  layout.battleSettings.reduceOrthoSize = settings.Member("reduceOrthoSize").Bool();
  const Reader amounts = settings.Member("orthoSizeReduceAmount");
  for (std::size_t i = 0; i < amounts.Size(); ++i) layout.battleSettings.orthoSizeReduceAmount.push_back(amounts.At(i).Float());
  // The list may be empty only when the camera does not close in; the member itself must be there
  // either way.
  if (layout.battleSettings.reduceOrthoSize && layout.battleSettings.orthoSizeReduceAmount.empty()) {
    amounts.Fail("a camera that closes in needs at least one amount");
  }
  return layout;
}
