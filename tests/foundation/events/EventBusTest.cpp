/*
 * Pins the event catalogue of EventBus and the way a bus is emptied. Events() exposes the events
 * of a bus as a list, which the tests use to check names, order and listener counts. Initialize
 * drops the listeners added before it, so a later raise reaches nobody, and separate buses do not
 * share listeners. The last test goes through the application's start-up, which works on the
 * shared Instance().
 */
#include "foundation/events/EventBus.h"

#include "foundation/Initialization.h"
#include "platform/engine/testing/EngineHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The names other code and the battle log rely on, letter for letter and in field order.
const std::vector<std::string> CatalogueNames = {
    "viewChanging", "viewChanged", "errorOccured", "disconnected", "alerted", "popupOpened",
    "noticeChanged", "balanceDataLoaded", "accountBinded", "goldChanged", "coinChanged", "crystalChanged",
    "cardUpdated", "mainDeckChanged", "coinCharged", "coopPlayCountChanged", "recordChanged",
    "dailyMissionRecordAdded", "normalMissionRecordAdded", "eventMissionRecordUpdated", "myRankChanged",
    "myLpChanged", "unreadMailsChanged", "specialShopAdViewCountChanged", "requestQueued", "requestProcessed",
    "connectStarted", "connectSucceed", "connectFailed", "loginStarted", "loginSucceed", "loginFailed",
    "firebaseSignInFailed", "firebaseAsyncWorkStarted", "firebaseAsyncWorkEnded", "googleAdmobStarted",
    "googleAdmobEnded", "lobbyTouched", "lobbyEntered", "avatarEntered", "avatarLeaved", "avatarCreated",
    "avatarMoved", "avatarSaid", "avatarEmoteUsed", "avatarNameChanged", "avatarChanged", "deckChanged",
    "cardUpgraded", "lootBoxOpened", "chatReceived", "emoteReceived", "seasonRecordChanged",
    "battlePassUpgraded", "mailListReceived", "mailReceived", "mailReaded", "friendListReceived",
    "friendRemoved", "friendInvitationAccepted", "friendInvitationRejected", "friendInvitationsReceived",
    "shopProductChanged", "specialShopProductChanged", "playerBattleEntered", "playerBattleLeaved",
    "battleStarted", "battleEnded", "unitSpawned", "unitTransformed", "unitDied", "syncStepSucceed",
    "stepSynced", "damaged", "unitTeamChanged", "healed", "tickIncreased", "spellStarted", "feverStarted",
    "timeOvered", "waveStarted", "waveEnded", "minionSpawned", "attackStarted", "skillStarted",
    "targetingChanged", "controlPlayerChanged", "cardUseFailed", "statusEffectAdded", "statusEffectRemoved",
    "revived", "shieldAdded", "skillHitProcessed", "attackHited", "skillHited", "projectileFired",
    "projectileExploded", "projectileMissed", "nexusMoved", "selfDestructed", "battleSyncCorrupted",
    "unitUpdated", "selfDestroyed", "blownAway", "aoeProcessed", "immuned", "scoreChanged", "cardCreated",
    "cardFilled", "cardUsed", "cardMerged", "nextCardCreated", "cardReplaced", "cardClicked", "cardDragBegan",
    "cardDragged", "cardDragEnded", "cardSelected", "cardDeselected", "battleRemainTimeNotified",
    "customBattleCreated", "customBattleDestroyed", "customBattleInvited", "customBattleInviteRejected",
    "matchmakingStarted", "matchmakingStopped", "matchmakingSucceed", "matchmakingCanceled",
    "battleResultCreateSucceed", "battleResultCreateFailed", "battleCardReplayNotified", "tutorialCompleted",
};

// Renaming, adding, removing or moving an event on the bus needs the matching edit in
// CatalogueNames, and a changed number of events also needs a new count here. The names are
// compared as whole lists, so two swapped events fail as surely as a missing one.
TEST(EventBus, HoldsTheWholeCatalogueInFieldOrder) {
  EventBus bus;
  std::vector<std::string> names;
  for (const GameEventBase* event : bus.Events()) names.push_back(event->Name());
  EXPECT_EQ(names.size(), 132u);
  EXPECT_EQ(names, CatalogueNames);
}

TEST(EventBus, InitializeEmptiesEveryEvent) {
  EventBus bus;
  // One counter serves listeners with and without a payload on several events, so a single
  // survivor of Initialize makes it nonzero.
  int calls = 0;
  (void)bus.goldChanged.AddListener([&](const int&) { ++calls; });
  (void)bus.goldChanged.AddListener([&] { ++calls; });
  (void)bus.loginStarted.AddListener([&] { ++calls; });
  (void)bus.cardCreated.AddListener([&](const BattleCard&) { ++calls; });
  (void)bus.viewChanged.AddListener([&](const ViewChangeEventData&) { ++calls; });

  bus.Initialize();

  // Walks the whole bus, so events that were given no listener above are checked as well.
  for (const GameEventBase* event : bus.Events()) EXPECT_EQ(event->ListenerCount(), 0u) << event->Name();
  // Raising the events again shows that the listeners are really gone and not just missing from
  // the count.
  bus.goldChanged.Raise(10);
  bus.loginStarted.Raise();
  bus.cardCreated.Raise(BattleCard{});
  bus.viewChanged.Raise({ViewType::Main, ViewType::Battle, 0.0f});
  EXPECT_EQ(calls, 0);
}

TEST(EventBus, TwoBusesAreIndependent) {
  EventBus app;
  EventBus battle;
  int appCalls = 0;
  (void)app.tickIncreased.AddListener([&](const int&) { ++appCalls; });
  // Raised on the other bus first: if the two shared a listener list, appCalls would already be 1
  // here.
  battle.tickIncreased.Raise(1);
  EXPECT_EQ(appCalls, 0);
  app.tickIncreased.Raise(1);
  EXPECT_EQ(appCalls, 1);
}

TEST(EventBus, StartUpEmptiesTheAppBusAndRegistersItAsTheDataAsset) {
  eng::EngineHarness harness;
  int calls = 0;
  (void)EventBus::Instance().connectSucceed.AddListener([&] { ++calls; });

  // The listener holds a reference to the local calls, while the app bus is not local to this
  // test. Start-up has to drop it before the raise below, which would otherwise count one call.
  Initialization::Initialize();
  Initialization::Initialize();  // once per engine: still one asset

  EventBus::Instance().connectSucceed.Raise();
  EXPECT_EQ(calls, 0);
  // Compares addresses: the asset lookup yields the very bus that Instance() returns and not a
  // copy, so a listener added through one is seen through the other.
  EXPECT_EQ(SingletonDataAsset<EventBus>::Instance(), &EventBus::Instance());
}

}  // namespace
