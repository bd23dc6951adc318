/*
 * Follows the way from the title scene into the main scene. The title tests raise loginSucceed,
 * step frames and sample the gauge until the active scene changes; the main scene tests load that
 * scene directly and look at what was built, called or shown. Frames advance only through the
 * harness, which makes the frame counts repeatable. Registered parts, the log capture and the
 * development flag are process-wide, so the tests that change them put them back before checking
 * their results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "TitleFixture.h"
#include "app/startup/MainSceneBootstrap.h"
#include "foundation/balance/BalanceDataManager.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Log.h"
#include "platform/core/WorkerThread.h"

namespace {

class LoadMainSceneTest : public TitleFixture {
 protected:
  // The title is first brought to its ready state, then the answer is raised straight on the event
  // bus, so no server takes part in the login.
  void Login(bool isNew) {
    ReachReady();
    Protocol::LoginRes res;
    res.set_isnew(isNew);
    EventBus::Instance().loginSucceed.Raise(res);
  }
  // Frames until the main scene is active; the gauge and the percentage text of each frame before.
  int StepUntilMain(std::vector<float>& gauge, std::vector<std::string>& percent) {
    // The limit of 200 frames turns a load that never ends into a result of -1 instead of a hang.
    for (int frame = 1; frame <= 200; ++frame) {
      // Looked up again in every frame, because the scene change destroys the title and a kept
      // pointer would dangle.
      AppBootstrap* title = eng::Object::FindObjectOfType<AppBootstrap>();
      if (title) {
        gauge.push_back(title->loadingGauge->FillAmount());
        percent.push_back(title->loadingText->GetText());
      }
      harness.Step();
      // The result counts the steps taken from 1, including the one in which the scene changed.
      // The samples were taken before that step, so the last ones show the title's final state.
      if (eng::SceneManager::GetActiveScene().Name() == AppBootstrap::MainScene) return frame;
    }
    return -1;
  }
};

TEST_F(LoadMainSceneTest, GaugeFollowsTheLoadThenFillsAndTheSceneChanges) {
  Login(false);
  // The message is evaluated only when the check fails, and then the list has an element for
  // front().
  EXPECT_TRUE(ui.shown.empty()) << "a returning player saw " << ui.shown.front();
  AppBootstrap& title = Title();
  EXPECT_TRUE(Active(title.loadingObj));
  EXPECT_FALSE(Active(title.statusObj));

  std::vector<float> gauge;
  std::vector<std::string> percent;
  const int frames = StepUntilMain(gauge, percent);
  ASSERT_GT(frames, 0) << "the main scene never loaded";
  // 0.5 s of filling and 0.2 s of waiting at 64 frames a second.
  EXPECT_GE(frames, 44);
  // 0.7 s at 64 frames a second is 44.8 frames, so the bounds leave room for rounding and for a
  // few frames spent on the change itself.
  EXPECT_LE(frames, 50);
  // Equal neighbours are allowed, since the gauge stands still while it waits; only a step
  // backwards fails.
  for (std::size_t i = 1; i < gauge.size(); ++i) EXPECT_GE(gauge[i], gauge[i - 1]) << "frame " << i;
  EXPECT_FLOAT_EQ(gauge.back(), 1.0f);
  EXPECT_EQ(percent.front(), "") << "the percentage shows only while the gauge fills";
  EXPECT_EQ(percent.back(), "100%");
  EXPECT_EQ(eng::Object::FindObjectOfType<AppBootstrap>(), nullptr);
  EXPECT_NE(eng::Object::FindObjectOfType<MainSceneBootstrap>(), nullptr);
  // The title's listeners went with it.
  EventBus::Instance().connectFailed.Raise();
  // A title listener still subscribed would have answered the event just raised with a message
  // here.
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(LoadMainSceneTest, NewAccountOnALinkedIdentityIsToldFirst) {
  // The signed-in user already has a Google identity linked, yet the login below reports a new
  // account; that combination calls for the confirmation.
  auth->SetCurrentUser(sdk::AuthUser{"u1", "", false, {{"google.com", "g1", "", ""}}});
  Login(true);
  ASSERT_EQ(ui.shown, (std::vector<std::string>{"confirm " + Text("CONTEXT_MESSAGE_POPUP_NOT_FOUND_USER")}));
  // Sixty frames are more than the fifty a load may take, so one that had started without waiting
  // for the answer would be over by now.
  harness.Step(60);
  EXPECT_EQ(eng::SceneManager::GetActiveScene().Name(), AppBootstrap::TitleScene);
  ui.PressConfirm();
  std::vector<float> gauge;
  std::vector<std::string> percent;
  EXPECT_GT(StepUntilMain(gauge, percent), 0);
}

TEST_F(LoadMainSceneTest, ASecondLoginDuringTheLoadStartsNoSecondLoad) {
  Login(false);
  // Five frames are far fewer than the 44 a load needs, so the second login arrives while the
  // first load is running.
  harness.Step(5);
  EventBus::Instance().loginSucceed.Raise(Protocol::LoginRes());
  std::vector<float> gauge;
  std::vector<std::string> percent;
  EXPECT_GT(StepUntilMain(gauge, percent), 0);
  // Gives a second load, had one been started, the time to finish and show itself in the checks
  // below.
  harness.Step(60);
  EXPECT_EQ(eng::SceneManager::GetActiveScene().Name(), AppBootstrap::MainScene);
  EXPECT_EQ(eng::Object::FindObjectsOfType<MainSceneBootstrap>().size(), 1u);
}

class MainSceneTest : public TitleFixture {};

TEST_F(MainSceneTest, PartsAreBuiltThenTheHooksRunAndAPartThatFailsIsLeftOut) {
  // A player's build goes on without the broken part.
  const bool development = eng::IsDevelopmentBuild();
  eng::SetDevelopmentBuild(false);
  std::vector<std::string> calls;
  StartupHooks& hooks = StartupHooks::Current();
  hooks.initializeSound = [&] { calls.push_back("sound"); };
  // Records whether the bootstrap already exists when the hook runs, which fixes the order of the
  // two.
  hooks.initializeMainScene = [&] {
    calls.push_back(eng::Object::FindObjectOfType<MainSceneBootstrap>() ? "views after bootstrap" : "views");
  };
  AppScenes::AddPart(AppBootstrap::MainScene, "broken", [] { throw std::runtime_error("no view template"); });
  // A screen installed before the app's own parts still finds them built.
  AppScenes::AddPart(AppBootstrap::MainScene, "screen", [&] {
    calls.push_back(harness.Find("Views") ? "screen on the views" : "screen alone");
  });
  // Added last but with PartOrder::App, this part must still run before "screen", which was added
  // with the default order.
  AppScenes::AddPart(
      AppBootstrap::MainScene, "views",
      [&] {
        calls.push_back("part");
        eng::GameObject::Create("Views");
      },
      AppScenes::PartOrder::App);
  eng::SceneManager::LoadScene(AppBootstrap::MainScene);
  // The parts hold references to this test's locals, so they are removed before those go out of
  // scope.
  AppScenes::ClearParts();
  eng::SetDevelopmentBuild(development);
  // "broken" throws and leaves no entry. The remaining order is the app's part, the screen that
  // finds its views, and then the two hooks.
  EXPECT_EQ(calls, (std::vector<std::string>{"part", "screen on the views", "sound", "views after bootstrap"}));
  EXPECT_NE(harness.Find("Views"), nullptr);
}

// A developer's build stops the scene there, saying which part failed: no bootstrap starts it.
TEST_F(MainSceneTest, InADevelopmentBuildAPartThatFailsStopsTheSceneNamingIt) {
  const bool development = eng::IsDevelopmentBuild();
  eng::SetDevelopmentBuild(true);
  std::vector<std::string> lines;
  // Each line is copied into a string, since a string_view does not keep the text it points to
  // alive.
  eng::Log::SetCapture([&](eng::LogLevel, std::string_view line) { lines.emplace_back(line); });
  AppScenes::AddPart(AppBootstrap::MainScene, "broken", [] { throw std::runtime_error("no view template"); });
  eng::SceneManager::LoadScene(AppBootstrap::MainScene);
  AppScenes::ClearParts();
  // The capture refers to the local list and must be taken off before the test returns.
  eng::Log::SetCapture({});
  eng::SetDevelopmentBuild(development);
  EXPECT_EQ(eng::Object::FindObjectOfType<MainSceneBootstrap>(true), nullptr);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("the part broken failed: no view template") != std::string::npos;
  })) << "the failure is not told";
}

TEST_F(MainSceneTest, LoggedInClientShowsTheMainViewOnceBalanceDataIsLoaded) {
  GameClient::Instance().Initialize();
  GameClient::Instance().SetConnectionState(ConnectionStates::Logined);
  eng::SceneManager::LoadScene(AppBootstrap::MainScene);
  EXPECT_TRUE(ui.shown.empty());
  // Each round lets the workers finish and then steps a frame for the main thread to take up their
  // results. It ends at the first thing shown, or after 50 rounds.
  for (int i = 0; i < 50 && ui.shown.empty(); ++i) {
    eng::WorkerThread::JoinAll();
    harness.Step();
  }
  EXPECT_EQ(ui.shown, (std::vector<std::string>{"view 1 forced"}));
}

TEST_F(MainSceneTest, DisconnectedClientConnectsAndOneLoggingInWaits) {
  struct Case {
    ConnectionStates state;
    bool connects;
  } cases[] = {{ConnectionStates::Disconnected, true}, {ConnectionStates::Logining, false}};
  for (const Case& c : cases) {
    GameClient& client = GameClient::Instance();
    // Both cases use the same client, so the connection made by the first must be gone before the
    // second checks that none exists.
    client.Disconnect();
    client.SetAddress("127.0.0.1", 1);
    // Set after Disconnect, so that the state of the case is the last one written before the scene
    // loads.
    client.SetConnectionState(c.state);
    eng::SceneManager::LoadScene(AppBootstrap::MainScene);
    for (int i = 0; i < 50 && !BalanceDataManager::Require().IsLoaded(); ++i) {
      eng::WorkerThread::JoinAll();
      harness.Step();
    }
    // One more frame after the data is loaded gives the scene the chance to act on it.
    harness.Step();
    // Whether a socket manager exists serves as the sign that a connection was attempted; no
    // answer from the address is needed.
    EXPECT_EQ(client.SocketManager() != nullptr, c.connects) << static_cast<int>(c.state);
    EXPECT_TRUE(ui.shown.empty());
  }
}

}  // namespace
