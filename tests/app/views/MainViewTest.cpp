/*
 * Drives the main view from three sides: events raised on the bus, taps or direct calls on its
 * buttons, and view changes through the manager. What the view asks of other screens goes out
 * through ScreenLinks, where the fixture installs callbacks that count or record the calls.
 * Results are read from those records, from the view's own widgets and from popups. A derived
 * fixture adds balance data with one event, to test the button that appears while an event runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "app/hud/UIBadge.h"
#include "app/ui/UIMessagePopup.h"
#include "app/views/MainView.h"
#include "app/views/ViewWorld.h"
#include "app/widgets/UISound.h"
#include "foundation/balance/BalanceData.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/utils/Tutorial.h"
#include "platform/core/AppPaths.h"
#include "platform/core/WorkerThread.h"
#include "platform/engine/DataAssets.h"
#include "platform/engine/MainThreadWorker.h"
#include "protocol.pb.h"

namespace {

class MainViewTest : public ViewWorld {
 protected:
  // The members are initialized in the order they are declared, so both views exist before
  // StartManager runs; it initializes the manager over the views made so far. The links are set
  // afterwards, so calls made during that setup are not counted.
  MainViewTest() : view(MainView::Create(*canvas)), card(AddView(ViewType::Card, "Card")), manager(StartManager()) {
    ScreenLinks::enterMainView = [this] { ++entered; };
    ScreenLinks::fade = [this](float to, float seconds) { fades.emplace_back(to, seconds); };
    ScreenLinks::nameChangePopup = [this] { ++nameAsked; };
    ScreenLinks::gameModePopup = [this] { ++gameModes; };
  }

  MainView& view;
  TestView& card;
  ViewManager& manager;
  int entered = 0;
  int nameAsked = 0;
  int gameModes = 0;
  std::vector<std::pair<float, float>> fades;
};

TEST_F(MainViewTest, TheStartButtonFollowsMatchmaking) {
  EventBus& bus = EventBus::Instance();
  // The rows run in order on one view and build on each other: each event that brings back the
  // start label follows one that disabled the button, so a handler that did nothing would fail its
  // row.
  const struct {
    std::function<void()> raise;
    const char* label;
    bool enabled;
  } cases[] = {
      {[&] { bus.matchmakingStarted.Raise(); }, "CONTEXT_FINDING_OPPONENT", false},
      {[&] { bus.matchmakingStopped.Raise(); }, "CONTEXT_GAME_START", true},
      {[&] { bus.customBattleCreated.Raise(); }, "CONTEXT_WAITING_OPPONENT", false},
      {[&] { bus.customBattleDestroyed.Raise(); }, "CONTEXT_GAME_START", true},
      {[&] { bus.matchmakingStarted.Raise(); }, "CONTEXT_FINDING_OPPONENT", false},
      {[&] { bus.matchmakingSucceed.Raise(Core::BattleInfo()); }, "CONTEXT_GAME_START", true},
      {[&] { bus.matchmakingStarted.Raise(); }, "CONTEXT_FINDING_OPPONENT", false},
      {[&] { bus.matchmakingCanceled.Raise(std::string("timeout")); }, "CONTEXT_GAME_START", true},
      {[&] { bus.customBattleCreated.Raise(); }, "CONTEXT_WAITING_OPPONENT", false},
      {[&] { bus.disconnected.Raise(); }, "CONTEXT_GAME_START", true},
  };
  for (const auto& c : cases) {
    c.raise();
    EXPECT_EQ(view.startBattleButtonText->GetText(), Text(c.label)) << c.label;
    EXPECT_EQ(view.startBattleButton->Interactable(), c.enabled) << c.label;
  }
}

TEST_F(MainViewTest, TappingStartOpensTheGameModesAndCompletesThatTutorialStep) {
  std::vector<int> tutorials;
  auto listening = EventBus::Instance().tutorialCompleted.Subscribe([&](int t) { tutorials.push_back(t); });
  std::vector<std::string> sounds;
  UISound::SetPlayer([&sounds](const std::string& key) { sounds.push_back(key); });
  // The completion flag is stored outside the fixture, so the test clears it first and again at
  // the end; otherwise the guide would stay hidden here or in a later test.
  Tutorial::SetComplete(TutorialType::GameStart, false);
  const eng::GameObject& guide = Child(view, "Highlight");
  manager.ChangeView(ViewType::Main, true);
  // The guide reads the flag when it is enabled.
  view.GetGameObject().SetActive(false);
  view.GetGameObject().SetActive(true);
  EXPECT_TRUE(guide.ActiveSelf()) << "a new player is shown the start button";
  Tap(view.startBattleButton->GetGameObject());
  EXPECT_EQ(gameModes, 1);
  EXPECT_EQ(tutorials, std::vector<int>{static_cast<int>(TutorialType::GameStart)});
  EXPECT_EQ(sounds, std::vector<std::string>{UISound::BigMenuClick});
  EXPECT_FALSE(guide.ActiveSelf());
  EXPECT_TRUE(Tutorial::IsCompleted(TutorialType::GameStart)) << "stored for the next start";
  // The player holds a reference to the local sounds list, so it has to be removed before the list
  // goes out of scope.
  UISound::SetPlayer(nullptr);
  Tutorial::SetComplete(TutorialType::GameStart, false);
}

TEST_F(MainViewTest, TheMissionButtonsCarryTheMissionBadges) {
  const auto badge = [this](std::string_view button) {
    return Child(view, button).GetTransform().Find("Badge")->GetGameObject().GetComponent<UIBadge>();
  };
  EXPECT_EQ(badge("MissionButton")->type, BadgeType::CompletableMission);
  EXPECT_EQ(badge("EventMissionButton")->type, BadgeType::CompletableEventMission);
}

TEST_F(MainViewTest, EnteringTheViewOrLoggingInAgainAsksForItsData) {
  manager.ChangeView(ViewType::Main, true);
  EXPECT_EQ(entered, 1);
  // Leaving adds no request. The half second after it outlasts the 0.25 s slide, so the return
  // starts from a view at rest.
  manager.ChangeView(ViewType::Card);
  EXPECT_EQ(entered, 1);
  harness.StepSeconds(0.5);
  manager.ChangeView(ViewType::Main);
  // No frame has run since the change, so the data is requested as the view is shown and not when
  // the slide ends.
  EXPECT_EQ(entered, 2);
  EventBus::Instance().loginSucceed.Raise(Protocol::LoginRes());
  EXPECT_EQ(entered, 3) << "a later login refreshes the current view";
}

TEST_F(MainViewTest, ArrivingFadesInAndAsksANamelessPlayerForAName) {
  manager.ChangeView(ViewType::Card, true);
  for (const bool named : {true, false}) {
    Session::Require().SetUserName(named ? "Player" : "");
    nameAsked = 0;
    fades.clear();
    // The change is forced because an unforced one is ignored while the player has no name. From
    // Card it still slides, so the fade has not been asked for yet.
    manager.ChangeView(ViewType::Main, true);
    EXPECT_TRUE(fades.empty()) << "only once arrived";
    harness.Step(17);  // the slide's last step passes its end, and arrives in the frame after
    // One request: fade to 0 over 2 seconds.
    EXPECT_EQ(fades, (std::vector<std::pair<float, float>>{{0.0f, 2.0f}}));
    harness.StepSeconds(0.3);
    EXPECT_EQ(nameAsked, 0);
    // The name is asked for a little after arrival: not yet at 0.3 s, but by 0.425 s. The named
    // round waits just as long to show that no request comes.
    harness.StepSeconds(0.125);
    EXPECT_EQ(nameAsked, named ? 0 : 1) << (named ? "named" : "nameless");
    manager.ChangeView(ViewType::Card, true);
    // Lets the slide back to Card finish, so that the next round arrives at Main afresh.
    harness.StepSeconds(0.5);
  }
}

TEST_F(MainViewTest, ALostSignInAsksThenDisconnectsAndReturnsToTheTitle) {
  manager.ChangeView(ViewType::Main, true);
  EventBus::Instance().firebaseSignInFailed.Raise(std::string("token revoked"));
  auto* popup = UIPopupManager::Require().Find<UIMessagePopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->msgText->GetText(), Localization::Current().GetFormat("ERROR_SIGNEDOUT", "token revoked"));
  // Calls the handler directly instead of tapping. The title load happens within the call and is
  // counted by the "bootstrap" scene that ViewWorld registers.
  popup->OnClickYes();
  EXPECT_EQ(titleLoads, 1);
}

TEST_F(MainViewTest, ChatGoesToTheChatLogWhichCleanUpClears) {
  std::vector<std::string> chat;
  int cleared = 0;
  ScreenLinks::addChat = [&](const Protocol::ChatNotify& notify) { chat.push_back(notify.log().msg()); };
  ScreenLinks::clearChat = [&] { ++cleared; };
  Protocol::ChatNotify notify;
  notify.mutable_log()->set_msg("hello");
  EventBus::Instance().chatReceived.Raise(notify);
  EXPECT_EQ(chat, std::vector<std::string>{"hello"});
  // Both calls clear the chat log, so a repeated clean-up is harmless but not skipped. The message
  // raised afterwards shows that the view has dropped its subscription.
  manager.Cleanup();
  manager.Cleanup();
  EXPECT_EQ(cleared, 2);
  EventBus::Instance().chatReceived.Raise(notify);
  EXPECT_EQ(chat.size(), 1u) << "no longer listening";
}

TEST_F(MainViewTest, MissingScreensOnlyWarn) {
  // Removes the callbacks that the fixture installed, so each of the three clicks finds an empty
  // link and logs one warning instead of calling it.
  ScreenLinks::Reset();
  std::vector<std::string> warned;
  eng::Log::SetCapture([&](eng::LogLevel level, std::string_view line) {
    if (level == eng::LogLevel::Warning) warned.emplace_back(line);
  });
  view.OnClickStartGame();
  view.OnClickMission();
  view.OnClickEvent();
  eng::Log::SetCapture(nullptr);
  EXPECT_EQ(warned.size(), 3u);
}

// With balance data whose one event runs over [start, end] in server time.
class EventMissionButtonTest : public MainViewTest {
 protected:
  // Registers the balance data, then loads it. Loading involves a worker thread: JoinAll waits for
  // it, and the following Step lets the main thread take over the result, after which IsLoaded
  // holds. The data folder has to be set before Load, so that files go to the temporary folder.
  void LoadEvent(std::int64_t start, std::int64_t end) {
    eng::AppPaths::SetDataFolder(_folder);
    MainThreadWorker::Initialize();
    auto balance = std::make_shared<BalanceData>();
    EventMissionData event;
    event.id = 1;
    event.startTime = start;
    event.endTime = end;
    balance->mission.eventMissions = SharedList<EventMissionData>({event});
    eng::DataAssets::Register<BalanceDataManager>([balance] { return std::make_shared<BalanceDataManager>(balance); });
    BalanceDataManager::Require().Load();
    eng::WorkerThread::JoinAll();
    harness.Step();
    ASSERT_TRUE(BalanceDataManager::Require().IsLoaded());
  }
  ~EventMissionButtonTest() override {
    // Workers are joined before the folder is removed, so none can still be using files in it.
    eng::WorkerThread::JoinAll();
    eng::AppPaths::SetDataFolder({});
    std::filesystem::remove_all(_folder);
  }

 private:
  std::filesystem::path _folder = std::filesystem::temp_directory_path() / "cardlane-appui-event-mission";
};

TEST_F(EventMissionButtonTest, ShownOnceASecondWhileAnEventRuns) {
  // The widest range from 0 up, so the current server time lies inside it whatever the clock says.
  LoadEvent(0, std::numeric_limits<std::int64_t>::max());
  EXPECT_FALSE(view.eventMissionBtn->ActiveSelf());
  // The button is still hidden right after loading, because the view looks at the events about
  // once a second; 1.05 s is enough for one look.
  harness.StepSeconds(1.05);
  EXPECT_TRUE(view.eventMissionBtn->ActiveSelf());
}

TEST_F(EventMissionButtonTest, HiddenWhenTheEventIsOver) {
  LoadEvent(0, 1);
  // The button starts hidden, so it is switched on by hand; otherwise the test would pass even if
  // the view did nothing.
  view.eventMissionBtn->SetActive(true);
  harness.StepSeconds(1.05);
  EXPECT_FALSE(view.eventMissionBtn->ActiveSelf());
}

}  // namespace
