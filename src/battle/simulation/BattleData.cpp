/*
 * Loads the battlefield layout and unit timings from the built-in data folder and cross-checks
 * them against the balance document. LoadBuiltIn reads both files and passes their texts to Parse,
 * which can also be called directly with JSON in memory. Check is a separate step that loading
 * does not run, and it reports mismatches as texts instead of throwing.
 */
#include "battle/simulation/BattleData.h"

#include <filesystem>
#include <optional>
#include <string>

#include "battle/simulation/BattleDataError.h"
#include "foundation/balance/BalanceData.h"
#include "platform/core/AppPaths.h"
#include "platform/core/FileIO.h"

namespace {

constexpr const char* kLayoutFile = "layout.json";
constexpr const char* kUnitsFile = "unitTimings.json";

// Turns both a failed read and an absent file into BattleDataError, so callers handle one error
// type.
std::string ReadBuiltIn(const std::filesystem::path& file) {
  std::optional<std::string> text;
  try {
    text = eng::FileIO::ReadText(file);
  } catch (const eng::FileError& error) {
    throw BattleDataError(error.what());
  }
  if (!text) throw BattleDataError("the built-in battle data is missing: " + file.string());
  return *text;
}

// Collects every problem of a hero instead of stopping at the first. Only a missing entry ends the
// check early, since the remaining tests read from it.
void CheckHero(const CardData& card, const UnitTiming* unit, std::vector<std::string>& problems) {
  const std::string name = card.key + " (" + std::to_string(card.type) + ")";
  if (!unit) {
    problems.push_back(name + ": no entry");
    return;
  }
  if (unit->GetHitTimes(HitEventType::Attack1).empty()) problems.push_back(name + ": no attack1 hit times");
  if (card.hero.attackStyle != AttackStyleType::Melee && !unit->projectile.present) {
    problems.push_back(name + ": attacks from range without a projectile");
  }
  for (std::size_t i = 0; i < card.hero.skills.size(); ++i) {
    const SkillData& skill = card.hero.skills[i];
    // The clip follows the skill's position, not its id: the first skill uses Skill1 and every
    // later one Skill2. Only active skills need hit times, but any skill that lists projectiles
    // needs one in the unit's entry.
    const HitEventType clip = i == 0 ? HitEventType::Skill1 : HitEventType::Skill2;
    if (skill.usage == SkillUsage::Active && unit->GetHitTimes(clip).empty()) {
      problems.push_back(name + ": skill " + std::to_string(skill.id) + " is cast without " +
                         (clip == HitEventType::Skill1 ? "skill1" : "skill2") + " hit times");
    }
    if (!skill.projectiles.empty() && !unit->GetProjectile(skill.id).present) {
      problems.push_back(name + ": skill " + std::to_string(skill.id) + " fires without a projectile");
    }
  }
}

}  // namespace

std::shared_ptr<const BattleData> BattleData::LoadBuiltIn() {
  const std::filesystem::path folder = eng::AppPaths::BuiltInDataRoot() / "battle";
  const std::string layout = ReadBuiltIn(folder / kLayoutFile);
  const std::string units = ReadBuiltIn(folder / kUnitsFile);
  return std::make_shared<const BattleData>(Parse(layout, units));
}

BattleData BattleData::Parse(std::string_view layoutJson, std::string_view unitsJson) {
  return {BattleLayout::Parse(layoutJson, kLayoutFile), UnitTimingTable::Parse(unitsJson, kUnitsFile)};
}

std::vector<std::string> BattleData::Check(const BalanceData& balance) const {
  std::vector<std::string> problems;
  for (const CardData& card : balance.cards) {
    if (card.category == CardCategory::Hero) CheckHero(card, units.Find(card.key), problems);
  }
  const UnitTiming* nexus = units.Find(UnitTimingTable::NexusKey);
  // A missing nexus entry is reported here as missing hit times; the projectile test below then
  // stays silent, so one gap gives one message.
  if (!nexus || nexus->GetHitTimes(HitEventType::Attack1).empty()) problems.push_back("Nexus: no attack1 hit times");
  if (nexus && !nexus->projectile.present) problems.push_back("Nexus: attacks from range without a projectile");
  return problems;
}
