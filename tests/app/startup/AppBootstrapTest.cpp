/*
 * Follows the title screen from its dependency check through the remote config fetch and the
 * server status to a connection, with the ways each step can fail. The first tests call the static
 * lookup and text helpers without a scene. The others use a fixture whose scripted services hold
 * each request until the test answers it, so the order is fixed: answer the dependency check,
 * complete the fetch, become ready, then connect by tap, key or DoConnect. Dialogs are recorded in
 * ui.shown and their callbacks kept, so a test chooses when and how the player replies.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TitleFixture.h"
#include "app/startup/VersionUtils.h"
#include "foundation/balance/BalanceDataManager.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/PointerDriver.h"

namespace {

TEST(ServerStatusLookup, KeysCarryTheBuildTypeAndTheVersion) {
  std::string version = eng::AppVersion;
  // Dots become underscores in the key only: "1.2.3" gives "server_release_1_2_3_aos", while the
  // displayed version keeps its dots.
  for (char& c : version) c = c == '.' ? '_' : c;
  EXPECT_EQ(AppBootstrap::ServerStatusKey(), "server_release_" + version + "_aos");
  EXPECT_EQ(AppBootstrap::FallbackServerStatusKey(), "server_release");
  EXPECT_EQ(VersionUtils::GetAppVersion(), std::string(eng::AppVersion) + "(release)");
}

TEST(ServerStatusLookup, VersionKeyWinsAndEmptyValuesFallBack) {
  const std::string versionKey = AppBootstrap::ServerStatusKey();
  const std::string own = R"({"host": "own", "port": 1})";
  const std::string shared = R"({"host": "shared", "port": 2})";
  // The version's own key comes first, and the shared key answers when that value cannot be used.
  // Valid JSON is not enough: with {"host": 5} the host is no string, so "shared" is returned.
  // Keys other than these two are ignored.
  struct Case {
    const char* name;
    std::map<std::string, std::string> values;
    std::optional<std::string> host;  // none: no server status
  } cases[] = {
      {"fallback only", {{"server_release", shared}}, "shared"},
      {"version key only", {{versionKey, own}}, "own"},
      {"both", {{versionKey, own}, {"server_release", shared}}, "own"},
      {"empty version value", {{versionKey, ""}, {"server_release", shared}}, "shared"},
      {"neither", {{"server_other", own}}, std::nullopt},
      {"both empty", {{versionKey, ""}, {"server_release", ""}}, std::nullopt},
      {"not a status", {{"server_release", "{not json"}}, std::nullopt},
      {"malformed version value", {{versionKey, "{not json"}, {"server_release", shared}}, "shared"},
      {"version value of the wrong shape", {{versionKey, R"({"host": 5})"}, {"server_release", shared}}, "shared"},
  };
  for (const Case& c : cases) {
    ScriptedRemoteConfig config;
    // Set as already active, so the lookup needs no fetch.
    config.active = c.values;
    const auto status = AppBootstrap::ReadServerStatus(config);
    // Ends the test on a mismatch, which guarantees that the expected host exists when it is
    // dereferenced below.
    ASSERT_EQ(status.has_value(), c.host.has_value()) << c.name;
    if (status) {
      EXPECT_EQ(status->host, *c.host) << c.name;
    }
  }
}

TEST(ServerStatusLookup, MaintenanceTextShowsBothEndsInLocalTime) {
  // The ends are 3,600,000 ms apart, which is one hour.
  Core::MaintenanceSchedule schedule{"Server upgrade", 1'700'000'000'000, 1'700'003'600'000};
  const std::string text = AppBootstrap::MaintenanceText(schedule);
  // The expected text goes through the same formatter, so the test holds in every time zone of the
  // machine running it.
  EXPECT_EQ(text, "Server upgrade\n" + AppBootstrap::FormatLocalDateTime(schedule.startTime) + " ~ " +
                      AppBootstrap::FormatLocalDateTime(schedule.endTime));
  // Guards the comparison above, which would also pass if the formatter gave the same text for
  // both times.
  EXPECT_NE(AppBootstrap::FormatLocalDateTime(schedule.startTime), AppBootstrap::FormatLocalDateTime(schedule.endTime));
}

using TitleTest = TitleFixture;

TEST_F(TitleTest, WakesWithEverythingHiddenAndTheVersionShown) {
  AppBootstrap& title = Title();
  EXPECT_FALSE(Active(title.pressAnyKeyObj));
  EXPECT_FALSE(Active(title.loadingObj));
  EXPECT_FALSE(Active(title.loginAsAnotherAccountBtn));
  EXPECT_EQ(title.loadingGauge->FillAmount(), 0.0f);
  EXPECT_EQ(title.versionText->GetText(), VersionUtils::GetVersion());
  EXPECT_EQ(eng::Time::TargetFrameRate(), 60);
  // Started: the dependency check is under way.
  EXPECT_TRUE(Active(title.statusObj));
  EXPECT_EQ(title.statusText->GetText(), Text("CONTEXT_BOOTSTRAP_STATUS_INITIALIZE"));
  // The check has been asked for but not answered, so the title waits here until the test calls
  // Answer.
  ASSERT_EQ(dependencies->pending.size(), 1u);
}

TEST_F(TitleTest, UnavailableDependenciesStopWithTheirName) {
  dependencies->Answer(DependencyStatus::UnavailableUpdaterequired);
  ASSERT_EQ(ui.shown.size(), 1u);
  // Looks for the start and the status name separately and leaves the wording between them open.
  EXPECT_NE(ui.shown[0].find("error "), std::string::npos);
  EXPECT_NE(ui.shown[0].find(": UnavailableUpdaterequired"), std::string::npos);
  // The fetch must not even be requested.
  EXPECT_TRUE(config->pending.empty());
}

TEST_F(TitleTest, FetchesAlwaysFromTheServiceWithTheStatusShown) {
  dependencies->Answer(DependencyStatus::Available);
  ASSERT_EQ(config->expirations.size(), 1u);
  // A permitted cache age of zero makes the service fetch anew instead of returning values it
  // already holds.
  EXPECT_EQ(config->expirations[0], std::chrono::seconds(0));
  EXPECT_EQ(Title().statusText->GetText(), Text("CONTEXT_BOOTSTRAP_STATUS_GET_REMOTE_CONFIG"));
}

TEST_F(TitleTest, CancelledOrFaultedFetchAsksAndFetchesAgain) {
  dependencies->Answer(DependencyStatus::Available);
  struct Case {
    ScriptedRemoteConfig::Outcome outcome;
    const char* key;
  } cases[] = {{ScriptedRemoteConfig::Outcome::Canceled, "CONTEXT_BOOTSTRAP_ERROR_REMOTE_CONFIG_CANCELED"},
               {ScriptedRemoteConfig::Outcome::Faulted, "CONTEXT_BOOTSTRAP_ERROR_REMOTE_CONFIG_FAULTED"}};
  // The answer above has already started the first fetch.
  std::size_t fetches = 1;
  for (const Case& c : cases) {
    // Chosen before Complete, which delivers it to the waiting title.
    config->outcome = c.outcome;
    config->Complete();
    ASSERT_EQ(ui.shown.back(), std::string("confirm ") + Text(c.key));
    EXPECT_FALSE(Active(Title().statusObj));
    // Nothing is retried on its own; the next fetch waits for the confirmation.
    EXPECT_EQ(config->pending.size(), 0u);
    ui.PressConfirm();
    // Each confirmation adds exactly one fetch: two after the cancelled case, three after the
    // faulted one.
    EXPECT_EQ(config->expirations.size(), ++fetches) << c.key;
  }
  EXPECT_FALSE(Title().IsReady());
  EXPECT_EQ(config->activations, 0);
}

TEST_F(TitleTest, FetchThatCannotStartShowsItsMessage) {
  // Set before the answer, because the title starts its fetch as soon as the dependencies are
  // available.
  config->outcome = ScriptedRemoteConfig::Outcome::Throws;
  dependencies->Answer(DependencyStatus::Available);
  EXPECT_EQ(ui.shown, (std::vector<std::string>{"error the fetch service is gone"}));
}

TEST_F(TitleTest, OnlyASuccessfulFetchIsActivated) {
  struct Case {
    ScriptedRemoteConfig::Outcome outcome;
    // An unsuccessful fetch does not block the title: it becomes ready with the values activated
    // earlier, and only the number of activations differs.
    int activations;
  } cases[] = {{ScriptedRemoteConfig::Outcome::Success, 1},
               {ScriptedRemoteConfig::Outcome::Failure, 0},
               {ScriptedRemoteConfig::Outcome::Pending, 0}};
  for (const Case& c : cases) {
    ScriptedRemoteConfig fresh;
    fresh.outcome = c.outcome;
    fresh.active = {{"server_release", Server}};  // activated earlier
    // Fetched values are not visible to the lookup until they are activated, so the different
    // address shows which set was used.
    fresh.fetched = {{"server_release", R"({"host": "127.0.0.9", "port": 9})"}};
    auto installed = std::make_shared<ScriptedRemoteConfig>(fresh);
    // Installed before the scene loads, so the new title fetches from this config; the scope ends
    // with each round of the loop.
    sdk::ScopedService<RemoteConfig> use{installed};
    eng::SceneManager::LoadScene(AppBootstrap::TitleScene);
    harness.Step();
    dependencies->Answer(DependencyStatus::Available);
    installed->Complete();
    EXPECT_EQ(installed->activations, c.activations);
    EXPECT_TRUE(Title().IsReady());
    // Port 9 belongs to the fetched values and port 1 to the earlier ones.
    EXPECT_EQ(GameClient::Instance().Address(),
              c.activations ? "http://127.0.0.9:9/socket.io/" : "http://127.0.0.1:1/socket.io/");
  }
}

TEST_F(TitleTest, NoServerStatusIsAnErrorAndTapsStayIgnored) {
  // The second value is well-formed JSON, but a status without a usable host and port counts as no
  // status.
  for (const char* value : {"", R"({"host": "", "port": 0})"}) {
    // A new title for each value, so nothing carries over from the round before.
    eng::SceneManager::LoadScene(AppBootstrap::TitleScene);
    harness.Step();
    ui.shown.clear();
    ReachReady({{"server_release", value}});
    EXPECT_EQ(ui.shown, (std::vector<std::string>{"error " + Text("ERROR_NO_SERVER_CONFIG")})) << value;
    EXPECT_FALSE(Active(Title().pressAnyKeyObj));
    // Called directly, past the hidden prompt: the refusal has to be in DoConnect itself and not
    // only in the tap handling.
    Title().DoConnect();
    EXPECT_FALSE(Title().IsConnecting());
  }
}

TEST_F(TitleTest, ReadyTitleConnectsOnTheFirstTapOnly) {
  eng::PointerDriver finger;
  finger.Tap({100, 100});
  harness.Step();
  EXPECT_FALSE(Title().IsConnecting()) << "a tap before the address is known";

  ReachReady();
  AppBootstrap& title = Title();
  EXPECT_TRUE(title.IsReady());
  // The early tap was not remembered; the title waits for a new one.
  EXPECT_TRUE(Active(title.pressAnyKeyObj));
  EXPECT_FALSE(Active(title.statusObj));
  EXPECT_EQ(GameClient::Instance().Address(), "http://127.0.0.1:1/socket.io/");

  finger.Tap({100, 100});
  // A tap is handled in the next frame.
  harness.Step();
  EXPECT_TRUE(title.IsConnecting());
  EXPECT_FALSE(Active(title.pressAnyKeyObj));
  EXPECT_EQ(title.statusText->GetText(), Text("CONTEXT_BOOTSTRAP_STATUS_CONNECT"));
  ASSERT_NE(GameClient::Instance().SocketManager(), nullptr);
  // Identifies the connection attempt, so an unchanged value below proves that neither a second
  // tap nor a direct call opened another.
  const std::uint64_t attempt = Attempt();

  finger.Tap({100, 100});
  harness.Step();
  title.DoConnect();
  EXPECT_EQ(Attempt(), attempt) << "a later tap opened a new connection";
}

TEST_F(TitleTest, AKeyConnectsLikeATapAlsoAfterATapBeforeReady) {
  eng::PointerDriver finger;
  finger.Tap({100, 100});
  harness.Step();
  ReachReady();
  // The ignored tap must not use up the one start the title allows, so the key still connects.
  eng::PointerDriver::Key(SDLK_SPACE);
  harness.Step();
  EXPECT_TRUE(Title().IsConnecting());
}

TEST_F(TitleTest, AddressConfiguredOnTheClientStaysWhenKept) {
  // Set before the title reads its server status, which would otherwise replace port 5555 with the
  // status's own.
  AppBootstrap::SetKeepClientAddress(true);
  GameClient::Instance().SetAddress("127.0.0.1", 5555);
  ReachReady();
  EXPECT_TRUE(Title().IsReady());
  EXPECT_EQ(GameClient::Instance().Address(), "http://127.0.0.1:5555/socket.io/");
}

TEST_F(TitleTest, OtherAccountButtonOnlyWithoutASignedInUser) {
  int shown = 0;
  std::function<void()> chosen;
  // The hook keeps the callback instead of calling it, so the test can look at the title between
  // opening the choice and making it.
  StartupHooks::Current().showLoginAsAnotherAccount = [&](std::function<void()> callback) {
    ++shown;
    chosen = std::move(callback);
  };
  struct Case {
    std::optional<sdk::AuthUser> user;
    bool visible;
  } cases[] = {{std::nullopt, true}, {sdk::AuthUser{"u1", "", true, {}}, false}};
  for (const Case& c : cases) {
    // Set before the scene loads, so the new title already finds this user when it becomes ready.
    auth->SetCurrentUser(c.user);
    eng::SceneManager::LoadScene(AppBootstrap::TitleScene);
    harness.Step();
    ReachReady();
    EXPECT_EQ(Active(Title().loginAsAnotherAccountBtn), c.visible);
  }

  // The choice leads straight into connecting.
  Title().OnClickLoginAsAnotherAccount();
  // Stops the test if the hook never ran, because calling an empty function below would throw.
  ASSERT_EQ(shown, 1);
  // Opening the choice does not connect yet; only its callback does.
  EXPECT_FALSE(Title().IsConnecting());
  chosen();
  EXPECT_TRUE(Title().IsConnecting());
}

TEST_F(TitleTest, OtherAccountButtonStaysHiddenWithoutTheAccountChoice) {
  // No hook is installed here, and without one the button stays hidden even with nobody signed in.
  ReachReady();
  EXPECT_FALSE(Active(Title().loginAsAnotherAccountBtn));
}

class ConnectFailedTest : public TitleFixture {
 protected:
  static constexpr std::int64_t Start = 1'800'000'000'000;
  // One hour after the start, in milliseconds.
  static constexpr std::int64_t End = Start + 3'600'000;

  // Leaves the title connecting to a server with one maintenance window, and clears the dialogs so
  // tests count only what the failure shows.
  void ReachConnecting() {
    const std::string status = R"({"host": "127.0.0.1", "port": 1, "maintenanceSchedules": [)"
                               R"({"message": "Upgrade", "startTime": )" +
                               std::to_string(Start) + R"(, "endTime": )" + std::to_string(End) + "}]}";
    ReachReady({{"server_release", status}});
    Title().DoConnect();
    ui.shown.clear();
  }
};

TEST_F(ConnectFailedTest, MaintenanceWindowByDeviceClockBothEndsIncluded) {
  ReachConnecting();
  struct Case {
    // Tests both edges from either side: one millisecond before the start and one after the end
    // are outside, the two end points themselves inside.
    std::int64_t now;
    bool maintenance;
  } cases[] = {{Start - 1, false}, {Start, true}, {End, true}, {End + 1, false}};
  for (const Case& c : cases) {
    // The clock is moved before the event, because the window is checked when the failure arrives,
    // not when the status was read.
    harness.Clock().SetUnixMillis(c.now);
    ui.shown.clear();
    EventBus::Instance().connectFailed.Raise();
    ASSERT_EQ(ui.shown.size(), 1u) << c.now;
    if (c.maintenance) {
      EXPECT_EQ(ui.shown[0], "confirm " + AppBootstrap::MaintenanceText({"Upgrade", Start, End})) << c.now;
      // Confirming the maintenance notice sends the player back to the title scene instead of
      // trying to connect again.
      ui.PressConfirm();
      EXPECT_EQ(ui.shown.back(), "scene bootstrap");
    } else {
      EXPECT_EQ(ui.shown[0], "yesno " + Text("CONTEXT_BOOTSTRAP_ERROR_CONNECT_FAILED")) << c.now;
    }
  }
}

TEST_F(ConnectFailedTest, YesConnectsAgainAndNoWaitsForTheNextTap) {
  ReachConnecting();
  // Just outside the window, so the failure asks whether to retry instead of showing the
  // maintenance notice.
  harness.Clock().SetUnixMillis(End + 1);
  const std::uint64_t first = Attempt();
  EventBus::Instance().connectFailed.Raise();
  // The first dialog's callback; at() throws if no dialog was opened, which fails the test
  // cleanly.
  ui.answers.at(0)(GameClientUi::Result::Yes);
  EXPECT_NE(Attempt(), first) << "Yes opened no new connection";
  EXPECT_TRUE(Title().IsConnecting());

  // The next failure asks again; No gives the title its tap prompt back, and a tap connects.
  EventBus::Instance().connectFailed.Raise();
  ASSERT_EQ(ui.answers.size(), 2u);
  // Drops the connection opened by Yes, so the null check below shows that No opens none of its
  // own.
  GameClient::Instance().Disconnect();
  ui.answers.at(1)(GameClientUi::Result::No);
  AppBootstrap& title = Title();
  EXPECT_EQ(GameClient::Instance().SocketManager(), nullptr);
  EXPECT_FALSE(title.IsConnecting());
  EXPECT_TRUE(Active(title.pressAnyKeyObj));
  EXPECT_FALSE(Active(title.statusObj));
  // The title has to be fully back in its ready state: the prompt is visible again, and an
  // ordinary tap opens a new connection.
  eng::PointerDriver finger;
  finger.Tap({100, 100});
  harness.Step();
  EXPECT_TRUE(title.IsConnecting());
  EXPECT_NE(GameClient::Instance().SocketManager(), nullptr);
  EXPECT_EQ(title.statusText->GetText(), Text("CONTEXT_BOOTSTRAP_STATUS_CONNECT"));
}

TEST_F(TitleTest, SignInFailureOffersANewAccountOrSignsOutAndConnects) {
  ReachReady();
  Title().DoConnect();
  // Signed in only now, so there is a user whom the answer No can sign out.
  auth->SetCurrentUser(sdk::AuthUser{"u1", "", true, {}});
  ui.shown.clear();
  EventBus::Instance().firebaseSignInFailed.Raise("\nInvalidCredential");
  ASSERT_EQ(ui.shown.size(), 1u);
  // The failure text goes into the message unchanged, including its leading line break.
  EXPECT_EQ(ui.shown[0], "yesno " + Localization::Current().GetFormat("CONTEXT_BOOTSTRAP_ERROR_AUTH_FAILED",
                                                                        std::string("\nInvalidCredential")));
  const std::uint64_t first = Attempt();
  // No does two things: it signs the user out and opens a new connection, seen in the changed
  // attempt value.
  ui.answers.at(0)(GameClientUi::Result::No);
  EXPECT_FALSE(auth->CurrentUser().has_value());
  EXPECT_NE(Attempt(), first);
}

}  // namespace
