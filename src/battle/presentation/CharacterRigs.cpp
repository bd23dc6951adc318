/*
 * Gives the rig library two lookups, one from an art key to its figure and one from a clip to its
 * strike times, and then registers the resources. Each lookup holds its document by shared
 * pointer, so the document lives as long as the lookup does.
 */
#include "battle/presentation/CharacterRigs.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/presentation/CharacterUnitViews.h"
#include "battle/presentation/PresentationSettings.h"
#include "battle/simulation/BattleData.h"
#include "foundation/balance/BalanceData.h"
#include "platform/anim/RigLibrary.h"

namespace {

// Clips other than these three have no strike times in the battle's table, and nullopt says so.
std::optional<HitEventType> HitTypeOf(std::string_view clip) {
  if (clip == "attack1") return HitEventType::Attack1;
  if (clip == "skill1") return HitEventType::Skill1;
  if (clip == "skill2") return HitEventType::Skill2;
  return std::nullopt;
}

}  // namespace

void CharacterRigs::Install(eng::RigLibrary& library, std::shared_ptr<const BalanceData> balance,
                            std::shared_ptr<const BattleData> battle) {
  library.SetSpecSource([balance](std::string_view key) -> std::optional<eng::RigSpec> {
    // The nexus is not a card, so it is answered before the balance data is needed and works
    // without it.
    if (key == CharacterUnitViews::NexusKey) return eng::RigSpec{eng::CharacterRole::Nexus, false};
    if (!balance) return std::nullopt;
    for (const CardData& card : balance->cards) {
      if (card.key != key || card.category != CardCategory::Hero) continue;
      // The cast goes by number, so both role enums must keep the same values in the same order.
      return eng::RigSpec{static_cast<eng::CharacterRole>(static_cast<int>(card.hero.role)), card.hero.isAir};
    }
    return std::nullopt;
  });
  library.SetHitTimeSource([battle](std::string_view key, std::string_view clip) -> std::optional<std::vector<float>> {
    const std::optional<HitEventType> type = HitTypeOf(clip);
    const UnitTiming* timing = battle ? battle->units.Find(key) : nullptr;
    // An empty list counts as no answer, the same as an unknown clip or unit.
    if (!type || !timing || timing->GetHitTimes(*type).empty()) return std::nullopt;
    return timing->GetHitTimes(*type);
  });
  library.Clear();
  library.RegisterResources();
  PresentationSettings::RegisterTemplates();
}
