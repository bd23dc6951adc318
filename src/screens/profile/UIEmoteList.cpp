/*
 * Each bind clears and refills the whole list; without balance data, or with no basic emotes, only
 * the owned ones appear.
 */
#include "screens/profile/UIEmoteList.h"

#include "foundation/balance/BalanceDataManager.h"

void UIEmoteList::Bind(const std::vector<Core::Emote>& owned) {
  Clear();
  if (const BalanceDataManager* balance = BalanceDataManager::Instance()) {
    for (const EmoteData& emote : balance->Emotes()) {
      if (emote.basic) CreateItem().Bind(Core::Emote{{}, emote.type, 0});
    }
  }
  for (const Core::Emote& emote : owned) CreateItem().Bind(emote);
}
