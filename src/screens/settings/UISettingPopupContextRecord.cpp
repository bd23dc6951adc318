/*
 * Writes the session's lifetime totals and the card count into the page's labels at each refresh.
 */
#include "screens/settings/UISettingPopupContextRecord.h"

#include <string>

#include "foundation/balance/BalanceDataManager.h"
#include "net/Session.h"

void UISettingPopupContextRecord::OnRefresh() {
  const Session& session = Session::Require();
  // Held as one local record, so the three figures below come from the same reading.
  const Core::TotalRecord record = session.TotalRecord();
  if (eng::Text* label = maxTrophyText.Get()) label->SetText(std::to_string(record.maxTrophy));
  if (eng::Text* label = totalDualWinCountText.Get()) label->SetText(std::to_string(record.dualWinCount));
  if (eng::Text* label = maxDualWinStreakText.Get()) label->SetText(std::to_string(record.maxDualWinStreak));
  if (eng::Text* label = cardCountText.Get()) {
    const auto& cards = session.Cards();
    // A session without a card list counts as owning none: with 40 hero cards the label reads
    // "0/40".
    const std::size_t owned = cards ? cards->size() : 0;
    const std::size_t heroes = BalanceDataManager::Require().HeroCards().size();
    label->SetText(std::to_string(owned) + "/" + std::to_string(heroes));
  }
}
