/*
 * Rebuilds the event list from balance data, judging every event against one reading of the server
 * time; without balance data or a session the list stays empty.
 */
#include "screens/missions/UIEventMissionList.h"

#include "foundation/balance/BalanceDataManager.h"
#include "net/Session.h"

void UIEventMissionList::Bind(const SharedList<EventMissionData>& events) {
  Clear();
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  const Session* session = Session::Instance();
  if (balance == nullptr || session == nullptr) return;
  const std::int64_t now = session->GetCurrentServerTick();
  for (const EventMissionData& event : events) {
    if (!balance->IsEndedEventMission(event.id, now)) CreateItem().Bind(event);
  }
}
