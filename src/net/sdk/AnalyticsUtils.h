#pragma once

#include <string_view>

namespace SDK {

// The game's analytics: resource changes and battle ends as events, and a few user properties kept
// current from the session. Calls report nothing and never throw: analytics must not stop the game.
class AnalyticsUtils {
 public:
  // "inc_gold" for a positive delta, "dec_gold" for a negative one (with the negative value),
  // nothing for 0; the one integer parameter is named by the tag.
  static void LogGold(std::string_view tag, int delta);
  // The same with "inc_crystal" and "dec_crystal".
  static void LogCrystal(std::string_view tag, int delta);
  // "end_dual" with "rank" and "lp".
  static void LogEndDual(int rank, int lp);

  // From the session's total record: "Property_NormalLootBox", then "Property_PremiumLootBox".
  static void UpdateLootBoxOpenCount();
  // "Property_PlayDual" from the session's total record.
  static void UpdateDualPlayCount();
  // "Property_TotalCards": how many cards the session holds.
  static void UpdateCardCount();

  static void SetUserId(std::string_view userId);
};

}  // namespace SDK
