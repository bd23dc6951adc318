/*
 * Formats the numbers of a battle result as display strings. The functions keep no state, and the
 * translated wording comes from the current localization.
 */
#include "screens/results/ResultTexts.h"

#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizationUtils.h"
#include "platform/core/NetFormat.h"

std::string ResultTexts::Trophy(int newTrophy, int seasonTrophy) {
  return eng::NetFormat::Format("{0} (+{1})", newTrophy, newTrophy - seasonTrophy);
}

std::string ResultTexts::Rank(int oldRank, int newRank) {
  // A player outside the ranking has no place to show, nor a move.
  if (newRank <= 0) return Localization::Current().Get("CONTEXT_OUTSIDE_RANK");
  const std::string rank = LocalizationUtils::Format("CONTEXT_RANK_TEXT", newRank);
  // A smaller rank is better, so the move is old minus new: from 12 to 9 gives +3, from 9 to 12
  // gives -3.
  if (oldRank != 0 && oldRank != newRank) return eng::NetFormat::Format("{0} ({1:+0;-#})", rank, oldRank - newRank);
  return rank + " (-)";
}

std::string ResultTexts::Lp(int oldLp, int newLp) {
  // Handled apart because a difference of zero would take the format's positive section and read
  // +0.
  if (newLp == oldLp) return eng::NetFormat::Format("{0}LP (-)", newLp);
  return eng::NetFormat::Format("{0}LP ({1:+0;-#})", newLp, newLp - oldLp);
}

std::string ResultTexts::RankAndLp(int oldRank, int newRank, int oldLp, int newLp) {
  return Rank(oldRank, newRank) + "\n" + Lp(oldLp, newLp);
}

std::string ResultTexts::TierName(int tier) {
  // The key is checked first, so a tier without an entry yields an empty string and no name is
  // built for it.
  if (!Localization::Current().Contains("LEAGUE_TIER_" + std::to_string(tier))) return {};
  return LocalizationUtils::MakeLeagueTierName(tier);
}

std::string ResultTexts::CoopRank(int rank, int score) {
  return Localization::Current().GetFormat("CONTEXT_COOP_RESULT_RANK", rank, score);
}

std::string ResultTexts::CoopRecord(int wave, int score) {
  const Localization& texts = Localization::Current();
  if (score < 1) return texts.Get("CONTEXT_COOP_RESULT_NO_SCORE");
  // The wave shown is one below the given one: 8 reads as 7. A score under 1 never gets here,
  // whatever the wave.
  return texts.GetFormat("CONTEXT_COOP_RESULT_RECORD", wave - 1, score);
}
