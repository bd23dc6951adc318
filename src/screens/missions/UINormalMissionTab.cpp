/*
 * Fills a list with the normal missions from the balance data, on every refresh and again whenever
 * a normal mission record is added, until the tab is destroyed.
 */
#include "screens/missions/UINormalMissionTab.h"

#include "foundation/balance/BalanceDataManager.h"
#include "foundation/events/EventBus.h"

void UINormalMissionTab::OnInitialize() {
  // Clearing first keeps a repeated initialization from subscribing twice.
  _listeners.Clear();
  _listeners.Add(EventBus::Instance().normalMissionRecordAdded.Subscribe([this](int) { Rebind(); }));
}

void UINormalMissionTab::OnRefresh() { Rebind(); }

void UINormalMissionTab::Rebind() {
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  UIMissionList* list = missionList.Get();
  if (balance == nullptr || list == nullptr) return;
  list->Bind(balance->NormalMissions().Items(), false);
}

void UINormalMissionTab::OnDestroy() {
  _listeners.Clear();
  UITabContext::OnDestroy();
}
