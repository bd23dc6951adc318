#pragma once

#include <string>

// The texts of the result popups, from the numbers of a battle result.
class ResultTexts {
 public:
  // "1,234 (+12)": the trophies now and what this battle added to the season's count.
  static std::string Trophy(int newTrophy, int seasonTrophy);
  // The rank, then its move up (+) or down (-), or " (-)" when it did not move or was unranked
  // before; the outside-rank text alone when the player has no rank now.
  static std::string Rank(int oldRank, int newRank);
  // "85LP (-15)", "85LP (-)" when unchanged.
  static std::string Lp(int oldLp, int newLp);
  // Rank and LP parts, one line each.
  static std::string RankAndLp(int oldRank, int newRank, int oldLp, int newLp);
  // The league tier's name; empty for a tier without one.
  static std::string TierName(int tier);
  static std::string CoopRank(int rank, int score);
  static std::string CoopRecord(int wave, int score);
};
