/*
 * Turns a rank number into localized text, with zero and negative numbers counting as unranked.
 */
#include "screens/profile/ProfileTexts.h"

#include "foundation/localization/Localization.h"

std::string ProfileTexts::Rank(int rank) {
  const Localization& texts = Localization::Current();
  return rank <= 0 ? texts.Get("CONTEXT_OUTSIDE_RANK") : texts.GetFormat("CONTEXT_RANK_TEXT", rank);
}
