/*
 * Takes the battle view through opening, starting, stepping, ending, pausing, rejoining and
 * leaving a battle in a headless scene. Pushes from the server are raised on the event bus, and
 * what the view asks for in return is read from a recording server and a recording transport. The
 * server's callbacks are stored, and a test calls them by hand when the answer should arrive. The
 * session's clock moves 50 ms with each engine frame, so battle time passes only while a test
 * steps the harness. Open binds a battle and then changes the view; TearDown leaves the battle
 * view before the runtime and the context go.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PresentationFixture.h"
#include "app/ui/UIMessagePopup.h"
#include "app/ui/UIOverlays.h"
#include "app/views/ViewManager.h"
#include "app/widgets/UIWidgetManager.h"
#include "battle/presentation/AppBattlePrompts.h"
#include "battle/presentation/BattleRuntime.h"
#include "battle/presentation/BattleServer.h"
#include "battle/presentation/BattleView.h"
#include "battle/presentation/UIBattleTestTool.h"
#include "battle/simulation/BattleEndRules.h"
#include "battle/simulation/BattleTransport.h"
#include "battle/simulation/BattleWorld.h"
#include "foundation/localization/Localization.h"
#include "platform/core/AppInfo.h"
#include "platform/engine/Time.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/NullRenderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISystem.h"
#include "protocol.pb.h"

namespace presentation_test {
namespace {

// What the screen asked of the server, in order ("Start", "End 3", "Result b1", "Pause 1", "Leave").
class RecordingServer final : public BattleServer {
 public:
  void StartBattle() override { calls.push_back("Start"); }
  void EndBattle(const BattleEndReport& report, std::function<void()> onAccepted) override {
    calls.push_back("End " + std::to_string(report.winner));
    // The call's text holds the winner alone, so the whole report is kept beside it for the tests
    // that compare play time and random state.
    reports.push_back(report);
    // The callback is stored and not run, so a test can look at the screen both before and after
    // the server accepts. A later report replaces it.
    accept = std::move(onAccepted);
  }
  void GetBattleResult(const std::string& battleId) override { calls.push_back("Result " + battleId); }
  // std::to_string turns the bool into 1 or 0, which gives "Pause 1" for a pause and "Pause 0" for
  // a resume.
  void PauseBattle(bool pause) override { calls.push_back("Pause " + std::to_string(pause)); }
  void LeaveBattle(std::function<void()> onLeft) override {
    calls.push_back("Leave");
    left = std::move(onLeft);
  }

  std::vector<std::string> calls;
  std::vector<BattleEndReport> reports;
  std::function<void()> accept;
  std::function<void()> left;
};

// The lockstep's sends, answered by nobody.
class RecordingTransport final : public BattleTransport {
 public:
  // Neither callback is called, so a step comes back only when a test raises it as stepSynced.
  void SynchronizeBattle(const Core::BattleStepData& step, SuccessCallback, ErrorCallback) override { sent.push_back(step); }
  void ReportAlive() override {}
  void SwitchToSingleBattle(SuccessCallback, ErrorCallback) override {}
  void ReportCorruptBattle(std::vector<std::string>) override {}

  std::vector<Core::BattleStepData> sent;
};

// Gives the view manager a Main view, to which the tests look when the battle is given up or left.
class MainStub final : public View {
 public:
  ViewType Type() const override { return ViewType::Main; }
  void Refresh() override {}
  void OnInitialize() override {}
  void OnCleanUp() override {}
  void OnShow() override {}
};

// The battle screen in a headless main scene: overlays for its popups, a view manager with a main
// view and the battle view, the app's battle runtime over a context whose server clock moves with
// the frames, and a recording server.
class BattleViewTest : public PresentationTest {
 protected:
  // Engine frames and the session's clock both use this length; with different values, battle time
  // and frame time would drift apart.
  static constexpr int FrameMs = 50;

  void SetUp() override {
    PresentationTest::SetUp();
    eng::EventSystem::Current().Reset();
    // The time scale is global and the end of a battle slows it, so each test starts from full
    // speed.
    eng::Time::SetTimeScale(1.0f);
    // 50 / 1000.0 makes a frame of 0.05 s, so StepSeconds(0.5) covers about ten frames.
    harness->SetFrameSeconds(FrameMs / 1000.0);
    transport = std::make_shared<RecordingTransport>();
    // The base fixture's context is dropped in favour of one that sends through the recording
    // transport and listens on the shared event bus.
    context.reset();
    shared = std::make_shared<BattleContext>(
        BattleContext::Setup{balance, session, transport, std::make_shared<BattleScenePools>(), &EventBus::Instance()});
    BattleContext::SetCurrent(shared.get());
    runtime = std::make_unique<BattleRuntime>(*shared, BattleRuntime::Options{false, "test"});
    // The clock moves with the frames and not with real time, so a slow machine gives the same
    // ticks as a fast one.
    _clockHook = harness->GetEngine().AddFrameHook(eng::FrameStage::Input, [this] { session->Advance(FrameMs); });

    UIOverlays::RegisterTemplates();
    UIOverlays::Build();
    eng::Canvas& views = eng::UIBuilder::CreateCanvas("Views");
    eng::RectTransform& main = eng::UIBuilder::CreateRect("MainView", views.GetTransform());
    main.GetGameObject().AddComponent<MainStub>();
    view = &BattleView::Create(views.GetTransform());
    view->SetServices({shared, server, BuiltInBattleData(), nullptr, std::make_shared<AppBattlePrompts>(), nullptr});
    manager = &views.GetGameObject().AddComponent<ViewManager>();
    manager->canvas = views.GetGameObject().GetComponent<eng::RectTransform>();
    manager->settings = std::make_shared<ViewSettings>();
    harness->Step();
    manager->Initialize();
    manager->ChangeView(ViewType::Main);
  }

  void TearDown() override {
    // Leaving the battle view shuts its world down and restores the time scale, and this must
    // happen while the runtime and the context still exist.
    manager->ChangeView(ViewType::Main);
    runtime.reset();
    // SetCurrent was given a plain pointer that does not keep the context alive, so it is cleared
    // before shared lets go.
    BattleContext::SetCurrent(nullptr);
    harness.reset();
    shared.reset();
    eng::EventSystem::Current().Reset();
    PresentationTest::TearDown();
  }

  Battle& B() { return shared->GetBattle(); }

  // Binds a battle of "red" (player 0) against "blue" and shows the screen.
  void Open(const std::string& type, bool single = false) {
    // The battle is bound first, because changing the view builds the world for the battle bound
    // at that moment.
    B().Bind(MakeBattleInfo(type, 5, single));
    manager->ChangeView(ViewType::Battle);
  }

  // Runs frames until the battle has ticked `ticks` times (at most `frames` frames).
  void RunTicks(int ticks, int frames = 400) {
    // The target counts from the present tick. The frame limit keeps a battle that has stopped
    // ticking from looping forever: 400 frames of 50 ms are 20 s. Reaching the limit is no failure
    // here, so the caller has to check the tick.
    const int target = B().Tick() + ticks;
    for (int i = 0; i < frames && B().Tick() < target; ++i) harness->Step();
  }

  // The message popup open on screen, or null.
  static UIMessagePopup* Message() {
    for (UIMessagePopup* popup : eng::Object::FindObjectsOfType<UIMessagePopup>()) {
      // A closed popup can still be found in the scene, so being found is not enough to count as
      // open.
      if (!popup->IsClosed()) return popup;
    }
    return nullptr;
  }
  static std::string Text(std::string_view key) { return Localization::Current().Get(key); }
  // A handle to a destroyed object is false, so such an object counts as inactive. The object's
  // own flag is read, not its parents'.
  bool Active(const eng::Handle<eng::GameObject>& object) const { return object && object->ActiveSelf(); }

  eng::Graphics graphics{std::make_unique<eng::NullRenderer>(1920, 1080)};
  eng::UISystem ui;
  std::shared_ptr<RecordingServer> server = std::make_shared<RecordingServer>();
  std::shared_ptr<RecordingTransport> transport;
  std::shared_ptr<BattleContext> shared;
  std::unique_ptr<BattleRuntime> runtime;
  BattleView* view = nullptr;
  ViewManager* manager = nullptr;

 private:
  eng::Subscription _clockHook;
};

TEST_F(BattleViewTest, PracticeStartsAtOnceAndTicksFromASecondLaterWithoutTheServer) {
  Open("Practice", true);
  ASSERT_TRUE(view->World());
  EXPECT_EQ(B().State(), BattleState::Playing);
  EXPECT_TRUE(server->calls.empty()) << "no start exchange";

  // 0.9 s stays short of the start time a second after opening, and the further 0.5 s, 1.4 s in
  // all, goes past it.
  harness->StepSeconds(0.9);
  EXPECT_EQ(B().Tick(), 0) << "the tick loop waits for the start time";
  harness->StepSeconds(0.5);
  EXPECT_GT(B().Tick(), 0);
}

TEST_F(BattleViewTest, DualWaitsForTheServersStartPushAndIgnoresARepeatedOne) {
  Open("Dual");
  EXPECT_EQ(server->calls, std::vector<std::string>{"Start"});
  // Two seconds would be enough for a battle that starts by itself to tick, so a tick of 0 shows
  // that this one is really waiting.
  harness->StepSeconds(2.0);
  EXPECT_EQ(B().State(), BattleState::None);
  EXPECT_EQ(B().Tick(), 0);

  EventBus::Instance().battleStarted.Raise();
  const std::int64_t start = B().StartTime();
  EXPECT_EQ(B().State(), BattleState::Playing);
  // By the second push the clock has moved on by half a second, so a restart would show as a
  // different start time.
  harness->StepSeconds(0.5);
  EventBus::Instance().battleStarted.Raise();
  EXPECT_EQ(B().StartTime(), start) << "a repeated push does not restart the clock";
  harness->StepSeconds(1.0);
  EXPECT_GT(B().Tick(), 0);
}

TEST_F(BattleViewTest, ABattleTypeOfNoneBuildsTheWorldButNeverTicks) {
  Core::BattleInfo info = MakeBattleInfo("Dual", 5, true);
  info.type = "";
  B().Bind(info);
  manager->ChangeView(ViewType::Battle);
  ASSERT_TRUE(view->World());
  // This is longer than the one-second delay of a battle that does start, so a tick of 0 means
  // that the loop is not running.
  harness->StepSeconds(2.0);
  EXPECT_EQ(B().Tick(), 0);
  EXPECT_TRUE(server->calls.empty());
}

TEST_F(BattleViewTest, AFailedSetUpShutsTheWorldDownAndConfirmsBackToTheMainView) {
  // The services are replaced before Open, since the set-up that needs the battle data runs when
  // the view is shown.
  view->SetServices({shared, server, nullptr, nullptr, nullptr, nullptr});  // no battle data
  Open("Practice", true);
  EXPECT_FALSE(view->World());
  UIMessagePopup* popup = Message();
  ASSERT_NE(popup, nullptr);
  // The localized text is matched by its first ten characters only, and the reason is looked for
  // separately, because the popup shows both in one message.
  EXPECT_NE(popup->msgText->GetText().find(std::string(Text(BattleView::FatalErrorKey)).substr(0, 10)), std::string::npos);
  EXPECT_NE(popup->msgText->GetText().find("battle data"), std::string::npos) << "the reason is shown";
  popup->OnClickYes();
  EXPECT_EQ(ViewManager::CurrentViewType(), ViewType::Main);
}

TEST_F(BattleViewTest, TheEndIsReportedOnceWithSlowMotionAndTheResultIsFetchedForThisBattleOnly) {
  Open("Practice", true);
  // Some ticks are run first so that the play time and the random state in the report are compared
  // after real play.
  RunTicks(30);
  // The first end names winner 1 and moves the state to Done; the second, with winner 0, must
  // neither change the report nor add another.
  EventBus::Instance().battleEnded.Raise(1);
  EventBus::Instance().battleEnded.Raise(0);  // a second end in the same tick
  EXPECT_EQ(B().State(), BattleState::Done);
  ASSERT_EQ(server->calls, std::vector<std::string>{"End 1"});
  EXPECT_EQ(server->reports[0].playTime, shared->TickToTime(B().Tick()));
  EXPECT_EQ(server->reports[0].randomState, B().RandomState());

  const int ticks = B().Tick();
  harness->StepSeconds(0.6);
  EXPECT_NEAR(eng::Time::TimeScale(), 0.1f, 1e-4f) << "slowed within half a second of real time";
  EXPECT_EQ(B().Tick(), ticks) << "no tick after the end";
  // At 0.6 + 2.1 = 2.7 s after the end the slow motion is over and the speed is back at 1.
  harness->StepSeconds(2.1);
  EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 1.0f);

  // Sending the report does not show the wait for the result, but the server's acceptance does, so
  // the state is checked on both sides of the callback.
  EXPECT_FALSE(Active(view->waitingBattleResultStateObj));
  server->accept();
  EXPECT_TRUE(Active(view->waitingBattleResultStateObj));

  // Every listener on the bus hears this push, so the battle id has to decide: another id leaves
  // the wait showing, while the own id ends it and fetches the result.
  Protocol::BattleResultCreateSuccessNotify other;
  other.set_battleid("another");
  EventBus::Instance().battleResultCreateSucceed.Raise(other);
  EXPECT_TRUE(Active(view->waitingBattleResultStateObj));
  Protocol::BattleResultCreateSuccessNotify mine;
  mine.set_battleid(B().BattleId());
  EventBus::Instance().battleResultCreateSucceed.Raise(mine);
  EXPECT_FALSE(Active(view->waitingBattleResultStateObj));
  EXPECT_EQ(server->calls.back(), "Result " + B().BattleId());
}

TEST_F(BattleViewTest, SlowMotionIsSkippedBelowFullSpeedAndHidingAlwaysRestoresIt) {
  Open("Practice", true);
  // A battle already running below full speed keeps its scale: after 0.6 s it is still 0.5, where
  // a full-speed one would be near 0.1. Hiding the view then sets 1, not the earlier 0.5.
  eng::Time::SetTimeScale(0.5f);
  EventBus::Instance().battleEnded.Raise(0);
  harness->StepSeconds(0.6);
  EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 0.5f);
  manager->ChangeView(ViewType::Main);
  EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 1.0f);

  Open("Practice", true);
  EventBus::Instance().battleEnded.Raise(0);
  // 0.3 s lies inside the half second of slowing down, so the view is hidden in the middle of the
  // sequence.
  harness->StepSeconds(0.3);
  ASSERT_LT(eng::Time::TimeScale(), 1.0f);
  manager->ChangeView(ViewType::Main);
  EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 1.0f);
  // Three seconds outlast the whole sequence, so a part of it that was still running would have
  // touched the scale by now.
  harness->StepSeconds(3.0);
  EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 1.0f) << "the stopped sequence changes nothing later";
  EXPECT_FALSE(view->World());
  // The ends raised above were recorded too; clearing them leaves only what comes after hiding.
  server->calls.clear();
  EventBus::Instance().battleEnded.Raise(0);
  EventBus::Instance().loginSucceed.Raise(Protocol::LoginRes());
  EXPECT_TRUE(server->calls.empty()) << "a hidden screen listens to nothing";
}

TEST_F(BattleViewTest, PushesOfAnotherBattleOrPlayerAreIgnored) {
  Open("Dual");
  // Declared ahead of the subscription whose handler refers to it, so at the end of the test the
  // subscription is destroyed first.
  std::vector<CardReplaceEventData> replaced;
  const EventSubscription listening =
      EventBus::Instance().cardReplaced.Subscribe([&](const CardReplaceEventData& data) { replaced.push_back(data); });
  struct Case {
    std::string battleId;
    std::string userId;
    bool raised;
  };
  const std::string id = B().BattleId();
  // Only the push of this battle's other player gets through, as player 1. The own user "red", a
  // user in neither seat and another battle's push raise nothing.
  for (const Case& c : std::vector<Case>{{id, "blue", true}, {id, "red", false}, {id, "stranger", false}, {"another", "blue", false}}) {
    replaced.clear();
    Protocol::BattleCardReplaceNotify push;
    push.set_battleid(c.battleId);
    push.set_userid(c.userId);
    push.set_outcard(101);
    push.set_incard(202);
    EventBus::Instance().battleCardReplayNotified.Raise(push);
    // A fatal check, so that replaced[0] below is never read from an empty list.
    ASSERT_EQ(replaced.size(), c.raised ? 1u : 0u) << c.battleId << " " << c.userId;
    if (c.raised) {
      EXPECT_EQ(replaced[0].playerNo, 1);
      EXPECT_EQ(replaced[0].outCard, 101);
      EXPECT_EQ(replaced[0].inCard, 202);
    }
  }

  Protocol::BattleResultCreateFailNotify failed;
  // The same failure is raised twice: with another battle's id no popup opens, with this battle's
  // id one opens and shows the reason.
  failed.set_battleid("another");
  failed.set_reason("late");
  EventBus::Instance().battleResultCreateFailed.Raise(failed);
  EXPECT_EQ(Message(), nullptr);
  failed.set_battleid(id);
  EventBus::Instance().battleResultCreateFailed.Raise(failed);
  UIMessagePopup* popup = Message();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->msgText->GetText(), Localization::Current().GetFormat(BattleView::ResultCreateFailKey, std::string("late")));
  popup->OnClickYes();
  EXPECT_EQ(ViewManager::CurrentViewType(), ViewType::Main);
}

TEST_F(BattleViewTest, TheLockstepTakesThePeersStepsAndShowsTheWaitWhileTheyAreLate) {
  Open("Dual");
  EventBus::Instance().battleStarted.Raise();
  // Run until the world waits for the first step: the own step went out, the peer's did not come.
  for (int i = 0; i < 400 && B().ElapsedFromSynchronizeStarTime() <= BattleView::WaitingOpponentDelayMs; ++i) harness->Step();
  ASSERT_FALSE(transport->sent.empty());
  // The loop ends as soon as the delay is exceeded; one more frame lets the view show the wait.
  harness->Step();
  EXPECT_TRUE(Active(view->waitingOpponentStateObj));

  const int stalled = B().Tick();
  // Each own step is raised once as it was sent and once as blue's, without commands, because the
  // world needs both players' steps to go on. The loop variable is a copy, so the recorded steps
  // stay unchanged.
  for (Core::BattleStepData step : transport->sent) {
    EventBus::Instance().stepSynced.Raise(step);
    step.id = "blue";
    step.cmds = SharedList<Core::BattleCommand>();
    EventBus::Instance().stepSynced.Raise(step);
  }
  harness->Step(3);
  EXPECT_GT(B().Tick(), stalled);
  EXPECT_FALSE(Active(view->waitingOpponentStateObj));
}

TEST_F(BattleViewTest, ALoginDuringTheBattleRejoinsItOrGivesUp) {
  Open("Dual");
  EventBus::Instance().battleStarted.Raise();
  // Running stops at the first step sent, so one own step is pending when the login arrives.
  for (int i = 0; i < 400 && transport->sent.empty(); ++i) harness->Step();
  ASSERT_EQ(transport->sent.size(), 1u);
  const Core::BattleStepData own = transport->sent[0];

  // Rejoined: the own pending step goes again, then the server's steps in order; the world keeps
  // the current and the next step only.
  Protocol::LoginRes rejoin;
  rejoin.set_battletoken("token");
  // For an own step of 1 these are 1, 2 and 6. The first is kept as a current step, the second as
  // a next step, and 6 is too far ahead and is dropped, hence one of each below.
  for (int step : {own.step, own.step + 1, own.step + 5}) {
    Protocol::BattleStapData* data = rejoin.add_steps();
    data->set_id("blue");
    data->set_step(step);
    data->set_tick(own.tick);
  }
  EventBus::Instance().loginSucceed.Raise(rejoin);
  // The first send plus the repeated one.
  EXPECT_EQ(transport->sent.size(), 2u);
  EXPECT_EQ(view->World()->CurrentStepDataCount(), 1);
  EXPECT_EQ(view->World()->NextStepDataCount(), 1);

  // Ended meanwhile: the result again.
  EventBus::Instance().battleEnded.Raise(0);
  // The start and the end are recorded by now, and clearing them leaves only what the second login
  // causes.
  server->calls.clear();
  EventBus::Instance().loginSucceed.Raise(rejoin);
  EXPECT_EQ(server->calls, std::vector<std::string>{"Result " + B().BattleId()});

  // No battle any more on the server.
  EventBus::Instance().loginSucceed.Raise(Protocol::LoginRes());
  UIMessagePopup* popup = Message();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->msgText->GetText(), Text(BattleView::JoinFailKey));
  popup->OnClickYes();
  EXPECT_EQ(ViewManager::CurrentViewType(), ViewType::Main);
}

TEST_F(BattleViewTest, PauseAndResumeAreToldOnlyDuringTheBattle) {
  // No battle is open yet, so this pair must reach nobody; the same pair after Open is reported in
  // order.
  harness->GetEngine().SetApplicationPaused(true);
  harness->GetEngine().SetApplicationPaused(false);
  EXPECT_TRUE(server->calls.empty());
  Open("Practice", true);
  harness->GetEngine().SetApplicationPaused(true);
  harness->GetEngine().SetApplicationPaused(false);
  EXPECT_EQ(server->calls, (std::vector<std::string>{"Pause 1", "Pause 0"}));
}

TEST_F(BattleViewTest, ExitAsksOnlyInDevelopmentBuildsAndLeavesOnYes) {
  // The build flag is global, so its value is kept and put back at the end for the tests that
  // follow.
  const bool development = eng::IsDevelopmentBuild();
  Open("Practice", true);
  eng::SetDevelopmentBuild(false);
  view->OnClickExit();
  EXPECT_EQ(Message(), nullptr);

  eng::SetDevelopmentBuild(true);
  view->OnClickExit();
  ASSERT_NE(Message(), nullptr);
  // A refusal sends nothing to the server, and the next click opens the question again.
  Message()->OnClickNo();
  EXPECT_TRUE(server->calls.empty());
  view->OnClickExit();
  ASSERT_NE(Message(), nullptr);
  Message()->OnClickYes();
  ASSERT_EQ(server->calls, std::vector<std::string>{"Leave"});
  // Yes only sends the request: the battle view stays until the server's answer runs the stored
  // callback.
  EXPECT_EQ(ViewManager::CurrentViewType(), ViewType::Battle);
  server->left();
  EXPECT_EQ(ViewManager::CurrentViewType(), ViewType::Main);
  eng::SetDevelopmentBuild(development);
}

TEST_F(BattleViewTest, TheTestToolShowsInTestBattlesAndHandsTheControlOver) {
  eng::Canvas& hud = eng::UIBuilder::CreateCanvas("Hud");
  UIBattleTestTool& tool = UIBattleTestTool::Create(hud.GetTransform());
  UIWidgetManager& widgets = hud.GetGameObject().AddComponent<UIWidgetManager>();
  harness->Step();
  // The manager gathers the tool created under its canvas and hides it, so the tool starts out
  // inactive before a battle is opened.
  widgets.Initialize();
  std::vector<int> changes;
  const EventSubscription listening = EventBus::Instance().controlPlayerChanged.Subscribe([&](int no) { changes.push_back(no); });

  Open("Practice", true);
  EXPECT_FALSE(tool.GetGameObject().ActiveSelf());
  // The view goes back to Main before the next Open, so that the change to Battle shows the screen
  // anew for the newly bound battle.
  manager->ChangeView(ViewType::Main);

  Open("Test", true);
  EXPECT_TRUE(tool.GetGameObject().ActiveSelf());
  // The toggle's index is the number of the player who gets the control: toggle 1 makes it player
  // 1 and raises one change.
  tool.teamToggles[1]->SetIsOn(true);
  EXPECT_EQ(B().ControlPlayerNo(), 1);
  tool.teamToggles[1]->SetIsOn(false);
  EXPECT_EQ(changes, std::vector<int>{1}) << "switching off changes nothing";
  manager->ChangeView(ViewType::Main);
  EXPECT_FALSE(tool.GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace presentation_test
