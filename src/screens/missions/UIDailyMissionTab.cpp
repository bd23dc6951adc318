/*
 * Lists the daily missions and counts down to the refresh of the daily record. The list is rebound
 * on each refresh and whenever a record is added, while a coroutine started on enable updates the
 * time separately.
 */
#include "screens/missions/UIDailyMissionTab.h"

#include "foundation/balance/BalanceDataManager.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/LocalizationUtils.h"
#include "net/Session.h"

void UIDailyMissionTab::OnInitialize() {
  // Keeps a repeated initialize from leaving two listeners.
  _listeners.Clear();
  _listeners.Add(EventBus::Instance().dailyMissionRecordAdded.Subscribe([this](int) { Rebind(); }));
}

void UIDailyMissionTab::OnRefresh() { Rebind(); }

void UIDailyMissionTab::Rebind() {
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  UIMissionList* list = missionList.Get();
  // With either one absent the list is left as it was.
  if (balance == nullptr || list == nullptr) return;
  list->Bind(balance->DailyMission().Items(), false);
}

void UIDailyMissionTab::OnEnable() { StartCoroutine(CountDown()); }

eng::Routine UIDailyMissionTab::CountDown() {
  while (true) {
    // Session and label are fetched anew on each pass, since either may go away during the wait.
    const Session* session = Session::Instance();
    eng::Text* label = remainedDailyRecordRefreshTime.Get();
    // Before a login there is no daily record to count down to: the label keeps its text.
    if (session != nullptr && session->IsBinded() && label != nullptr) {
      label->SetText(LocalizationUtils::MakeRefreshTime(session->DailyRecord().expireTime));
    }
    // Real time keeps the countdown running even when game time is scaled or paused.
    co_await eng::WaitForSecondsRealtime(CountdownSeconds);
  }
}

void UIDailyMissionTab::OnDestroy() {
  _listeners.Clear();
  UITabContext::OnDestroy();
}
