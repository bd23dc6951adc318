/*
 * Checks what AppStartup::Wire leaves behind in a running engine: the client and its components,
 * the balance data, the picture and rig sources, the two scenes, and the settings read from
 * environment variables. The fixture's tests call Wire on a fresh EngineHarness, then look the
 * results up through process-wide accessors such as GameClient::Instance or eng::Resources.
 * Variables have to be set before Wire runs. TearDown resets the shared settings it names, so one
 * test's wiring does not carry into the next.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/startup/AppBootstrap.h"
#include "app/startup/AppScenes.h"
#include "app/startup/AppStartup.h"
#include "app/startup/StartupHooks.h"
#include "app/ui/ScreenLinks.h"
#include "app/ui/UIPopupManager.h"
#include "app/views/ViewManager.h"
#include "app/widgets/UIFader.h"
#include "app/widgets/UIWidgetManager.h"
#include "net/GameUi.h"
#include "app/startup/RemoteConfig.h"
#include "battle/simulation/BattleData.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/balance/BalanceDataSettings.h"
#include "foundation/balance/BuiltInText.h"
#include "foundation/balance/TempDataFolder.h"
#include "foundation/events/EventBus.h"
#include "net/GameClient.h"
#include "net/GameClientLogin.h"
#include "net/GameClientRequests.h"
#include "net/Session.h"
#include "net/sdk/Auth.h"
#include "platform/anim/RigLibrary.h"
#include "platform/core/AppPaths.h"
#include "platform/core/FileIO.h"
#include "platform/core/Prefs.h"
#include "platform/core/WorkerThread.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadWorker.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Template.h"
#include "platform/engine/testing/EngineHarness.h"
#include "platform/gfx/SortingLayers.h"
#include "platform/gfx/Sprite.h"
#include "platform/ui/Image.h"

namespace {

// Sets an environment variable for one scope.
class ScopedVariable {
 public:
  // A null value removes the variable, while an empty string sets it to empty; the port cases
  // below need both.
  ScopedVariable(const char* name, const char* value) : _name(name) {
    // The old value is copied into a string because the pointer from getenv may go stale once
    // setenv or unsetenv runs.
    if (const char* old = std::getenv(name)) _old = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    // Without an old value the variable is removed again, not set to empty, so code that tells the
    // two apart sees the state from before.
    if (_old) {
      setenv(_name, _old->c_str(), 1);
    } else {
      unsetenv(_name);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; string literals and static
  // constants do.
  const char* _name;
  std::optional<std::string> _old;
};

TEST(LocalServerPort, OnlyAWholePortCounts) {
  // The cases sit on the edges of the range: 65535 is the last port accepted and 65536 the first
  // refused, with 0 and -5 refused below. "41x" shows that digits followed by anything else give
  // no port, rather than 41.
  struct Case {
    const char* value;
    std::optional<int> port;
  } cases[] = {{nullptr, std::nullopt}, {"", std::nullopt}, {"4100", 4100}, {"65535", 65535},
               {"0", std::nullopt},     {"65536", std::nullopt}, {"41x", std::nullopt}, {"-5", std::nullopt}};
  for (const Case& c : cases) {
    // Lives for one pass of the loop, so each case starts from the environment the test was
    // started with.
    ScopedVariable port(AppStartup::ServerPortVariable, c.value);
    EXPECT_EQ(AppStartup::LocalServerPort(), c.port) << (c.value ? c.value : "unset");
  }
}

class AppStartupTest : public ::testing::Test {
 protected:
  // GoogleTest calls this before it destroys the fixture's members, so the shared state is cleared
  // while the harness still exists.
  void TearDown() override {
    AppBootstrap::SetKeepClientAddress(false);
    RemoteConfig::SetCurrent(nullptr);
    GameUi::SetCurrent(nullptr);
    ScreenLinks::Reset();
    StartupHooks::Current() = {};
    AppScenes::ClearParts();
  }

  // GoogleTest builds a new fixture for each test, so every test starts with its own harness.
  eng::EngineHarness harness;
};

TEST_F(AppStartupTest, WiresTheClientServicesResourcesAndScenesOnce) {
  AppOptions options;
  // The test only compares this path at the end, so no file is made for it.
  options.remoteConfig = "/nowhere/remote_config.json";
  AppStartup::Wire(options);
  // The second call must add nothing. The counts of exactly one GameClient and one SDK::Auth below
  // would catch a repeated wiring.
  AppStartup::Wire(options);

  GameClient& client = GameClient::Instance();
  EXPECT_NE(client.GetComponent<GameClientRequests>(), nullptr);
  EXPECT_NE(client.GetComponent<GameClientLogin>(), nullptr);
  EXPECT_EQ(eng::Object::FindObjectsOfType<GameClient>().size(), 1u);
  EXPECT_EQ(eng::Object::FindObjectsOfType<SDK::Auth>().size(), 1u);
  EXPECT_NE(Session::Instance(), nullptr);
  ASSERT_NE(BalanceDataManager::Instance(), nullptr);
  EXPECT_TRUE(eng::SceneManager::Has(AppBootstrap::TitleScene));
  EXPECT_TRUE(eng::SceneManager::Has(AppBootstrap::MainScene));
  EXPECT_NE(eng::SortingLayers::IndexOf("Character"), eng::SortingLayers::IndexOf("Default"));
  EXPECT_GT(eng::SortingLayers::IndexOf("Effect"), eng::SortingLayers::IndexOf("Character"));

  // The cast gives null if another kind of configuration is installed, and the assertion then
  // stops the test before File() is called on it.
  auto* config = dynamic_cast<LocalRemoteConfig*>(RemoteConfig::Installed().get());
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->File(), options.remoteConfig);
}

TEST_F(AppStartupTest, CardsAndRigsAreServedFromTheBalanceAndTimingData) {
  AppStartup::Wire({});
  // Before the first load ends only the built-in copy is there.
  ASSERT_FALSE(BalanceDataManager::Require().IsLoaded());
  std::vector<CardData> heroes;
  std::vector<CardData> spells;
  // Whatever is not a hero is filed under spells, so the second list holds every other category
  // there may be.
  for (const CardData& card : BalanceDataManager::Require().LocalBalanceData()->cards) {
    (card.category == CardCategory::Hero ? heroes : spells).push_back(card);
  }
  // front() on an empty vector is undefined, so the test has to stop here if either list is empty.
  ASSERT_FALSE(heroes.empty());
  ASSERT_FALSE(spells.empty());
  EXPECT_NE(eng::Resources::Load<eng::Sprite>("Sprite/Card/" + heroes.front().key), nullptr);
  EXPECT_NE(eng::Resources::Load<eng::Sprite>("Sprite/Card/" + spells.front().key), nullptr);
  // A key that no card has must give null, not some substitute picture; otherwise the two checks
  // above would prove little.
  EXPECT_EQ(eng::Resources::Load<eng::Sprite>("Sprite/Card/no_such_card"), nullptr);
  EXPECT_NE(eng::Resources::Load<eng::Template>(eng::RigLibrary::CharacterTemplateName(heroes.front().key)), nullptr);
  // This template is asked for by a fixed name, not by a key taken from the card list.
  EXPECT_NE(eng::Resources::Load<eng::Template>(eng::RigLibrary::CharacterTemplateName("Nexus")), nullptr);

  // What a player sees strike is what the rules hit.
  const auto battleData = BattleData::LoadBuiltIn();
  eng::RigLibrary::Instance().Clear();
  // A few heroes of different roles stand for all: the same source serves every key.
  for (std::size_t i = 0; i < heroes.size(); i += 5) {
    // A step of five takes indices 0, 5 and 10 from a list of twelve. The first hero is always
    // among them, since the list is known not to be empty.
    const CardData& hero = heroes[i];
    const UnitTiming* timing = battleData->units.Find(hero.key);
    ASSERT_NE(timing, nullptr) << hero.key;
    const auto rig = eng::RigLibrary::Instance().Get(hero.key);
    ASSERT_NE(rig, nullptr) << hero.key;
    // The whole list is compared, so a missing, extra or shifted hit in the animation fails, not
    // just a wrong first one.
    EXPECT_EQ(rig->EventTimes("attack1", "hit"), timing->GetHitTimes(HitEventType::Attack1)) << hero.key;
  }
}

// Rules from the server that rename a hero to one this client has no timings for would fail
// every battle the hero enters.
TEST_F(AppStartupTest, AnUpdateNamingAHeroTheClientCannotPlayIsRefused) {
  TempDataFolder folder;
  MainThreadWorker::Initialize();
  AppStartup::Wire({});
  // Starting from the built-in text and changing a single key leaves the unknown hero as the only
  // difference that can cause the refusal.
  nlohmann::json document = nlohmann::json::parse(BuiltInBalanceText());
  for (nlohmann::json& card : document["cards"]) {
    if (card["category"] == static_cast<int>(CardCategory::Hero)) {
      card["key"] = "NoSuchHero";
      // One renamed hero is enough: the whole document must be refused, not just that card.
      break;
    }
  }
  std::string error;
  // The handler writes to a local by reference, so the workers are joined and a frame is stepped
  // before the test ends. If it is never called, error stays empty and the search for the name
  // fails.
  BalanceDataManager::Require().StartUpdate(document.dump())->OnError([&](const std::exception& e) { error = e.what(); });
  eng::WorkerThread::JoinAll();
  harness.Step();
  EXPECT_NE(error.find("NoSuchHero"), std::string::npos) << error;
  EXPECT_FALSE(eng::FileIO::ReadText(BalanceDataSettings::DataPath()).has_value()) << "nothing is stored";
}

TEST_F(AppStartupTest, BothScenesHoldTheirOverlaysAndTheMainSceneItsViews) {
  AppStartup::Wire({});
  eng::SceneManager::LoadScene(AppBootstrap::TitleScene);
  EXPECT_NE(eng::Object::FindObjectOfType<UIPopupManager>(), nullptr);
  EXPECT_NE(eng::Object::FindObjectOfType<AppBootstrap>(), nullptr);

  eng::SceneManager::LoadScene(AppBootstrap::MainScene);
  // Loading the main scene must take the title's objects away; a bootstrap found here would be one
  // that outlived its scene.
  EXPECT_EQ(eng::Object::FindObjectOfType<AppBootstrap>(), nullptr);
  EXPECT_NE(eng::Object::FindObjectOfType<UIPopupManager>(), nullptr);
  ViewManager* views = ViewManager::Instance();
  ASSERT_NE(views, nullptr);
  EXPECT_NE(views->FindView(ViewType::Main), nullptr) << "the views were not initialized";
  ASSERT_NE(UIWidgetManager::Instance(), nullptr);
  EXPECT_TRUE(UIWidgetManager::Instance()->IsInitialized());
  EXPECT_NE(UIFader::Instance(), nullptr);
}

// The title's first frame goes out before any card picture is painted; the fan fills in behind it,
// every card with its picture, in the frames after.
TEST_F(AppStartupTest, TitleCardFanIsPaintedAfterTheFirstFrame) {
  AppStartup::Wire({});
  eng::SceneManager::LoadScene(AppBootstrap::TitleScene);
  // Counts the images on objects named "Card" and checks the picture of each one on the way, so a
  // bare card fails in whichever sampled frame it appears.
  const auto shownCards = [] {
    int shown = 0;
    for (eng::Image* image : eng::Object::FindObjectsOfType<eng::Image>()) {
      if (image->GetGameObject().Name() != "Card") continue;
      EXPECT_NE(image->GetSprite(), nullptr) << "a card shown without its picture";
      ++shown;
    }
    return shown;
  };
  harness.Step();
  EXPECT_EQ(shownCards(), 0);
  // Ten more frames, eleven in all, are the time allowed for the fan to reach its five cards.
  harness.Step(10);
  EXPECT_EQ(shownCards(), 5);
}

TEST_F(AppStartupTest, LocalServerAddressIsKeptOnTheClient) {
  // Has to be in place before Wire and stays set until the test ends.
  ScopedVariable port(AppStartup::ServerPortVariable, "4321");
  AppStartup::Wire({});
  EXPECT_EQ(GameClient::Instance().Address(), "http://127.0.0.1:4321/socket.io/");
  // The flag is static and would outlast this test, which is why TearDown sets it back to false.
  EXPECT_TRUE(AppBootstrap::KeepClientAddress());
}

TEST_F(AppStartupTest, TheCertificateFileSettingReachesTheConnection) {
  // The file is meant not to exist: the error that names it proves that the setting travelled from
  // the variable to the connection.
  ScopedVariable caFile(AppStartup::CaFileVariable, "/nowhere/private-ca.pem");
  AppStartup::Wire({});
  std::vector<std::string> errors;
  // The list is declared before the subscription and so is destroyed after it, which keeps the
  // captured reference valid.
  const auto subscription = EventBus::Instance().errorOccured.Subscribe([&](const std::string& text) { errors.push_back(text); });
  GameClient::Instance().SetAddress("game.example.org", 443);
  GameClient::Instance().Connect();
  // No frame is stepped after Connect, so the error must be raised inside the call itself. The
  // assertion also guards errors[0] below.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("cannot read the certificate file \"/nowhere/private-ca.pem\""), std::string::npos) << errors[0];
}

TEST_F(AppStartupTest, DeviceValuesAreSavedWhenTheAppIsPaused) {
  // The process id keeps test runs that share the temporary directory out of each other's files.
  const auto folder = std::filesystem::temp_directory_path() / ("cardlane-startup-" + std::to_string(::getpid()));
  eng::AppPaths::SetDataFolder(folder);
  AppStartup::Wire({});
  eng::Prefs& prefs = eng::Prefs::Default();
  prefs.SetInt("mute-fx", 1);
  harness.GetEngine().SetApplicationPaused(true);
  // Read while the app is still paused, so the pause itself must have written the file; the test
  // neither asks for a save nor resumes first.
  const auto saved = eng::FileIO::ReadText(prefs.File());
  ASSERT_TRUE(saved.has_value()) << prefs.File();
  EXPECT_NE(saved->find("mute-fx"), std::string::npos);
  harness.GetEngine().SetApplicationPaused(false);
  // The setting is changed before the folder is deleted, so it no longer names a directory that is
  // gone.
  eng::AppPaths::SetDataFolder({});
  std::filesystem::remove_all(folder);
}

}  // namespace
