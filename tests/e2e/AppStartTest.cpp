#include <string>

#include "app/startup/AppBootstrap.h"
#include "app/ui/UIErrorMessagePopup.h"
#include "app/ui/UIMessagePopup.h"
#include "app/views/ViewManager.h"
#include "battle/simulation/Battle.h"
#include "e2e/support/AppTest.h"
#include "foundation/localization/Localization.h"
#include "net/GameClient.h"
#include "net/Session.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/PointerDriver.h"
#include "screens/results/UIBattleResultPopup.h"

namespace e2e {
namespace {

// The app as it starts on a fresh device, headless, against a game instance whose accounts verify
// the local sign-in's tokens and whose lone player meets the bot at once: the app's own wiring,
// screens and popups, and a real tap.
class AppStartTest : public AppTest {
 protected:
  AppSession::Options SessionOptions() const override { return AppSession::Options::Configured(); }

  static AppBootstrap* Title() { return AppSession::Title(); }
  static UIMessagePopup* Message() { return AppSession::Message(); }
  void ReachMainView() { session->ReachMainView(); }

  // Whether the server was asked `name`.
  bool Asked(const std::string& name) const {
    for (const auto& entry : server->Entries("request")) {
      if (entry["name"] == name) return true;
    }
    return false;
  }
};

TEST_F(AppStartTest, AFirstStartReachesTheLoggedInMainScene) {
  eng::SceneManager::LoadScene(AppBootstrap::TitleScene);
  ASSERT_TRUE(PumpUntil([&] { return Title() && Title()->IsReady(); })) << "the title never got the address";
  EXPECT_EQ(Message(), nullptr);
  EXPECT_EQ(GameClient::Instance().Address(), "http://127.0.0.1:" + std::to_string(server->Port()) + "/socket.io/");

  eng::PointerDriver finger;
  finger.Tap({960, 300});
  ASSERT_TRUE(PumpUntil([&] { return Message() != nullptr; })) << "no question for the unknown identity";
  EXPECT_EQ(Message()->msgText->GetText(), Localization::Current().Get("CONTEXT_LOGIN_USER_NOT_FOUND"));
  Message()->OnClickYes();

  ASSERT_TRUE(PumpUntil([&] { return eng::SceneManager::GetActiveScene().Name() == AppBootstrap::MainScene; }))
      << "the main scene never loaded";
  EXPECT_EQ(GameClient::Instance().ConnectionState(), ConnectionStates::Logined);
  EXPECT_TRUE(Session::Require().IsBinded());
  ASSERT_TRUE(PumpUntil([&] { return ViewManager::CurrentViewType() == ViewType::Main; }))
      << "the main view was not shown";
  // The main view tells the server it was entered.
  ASSERT_TRUE(PumpUntil([&] { return Asked("EnterMainViewReq"); }));
  // Its answer is applied: the season of the server's schedule, and no error shown.
  ASSERT_TRUE(PumpUntil([&] { return Session::Require().Season() > 0; })) << "the main view's answer was not applied";
  EXPECT_EQ(eng::Object::FindObjectOfType<UIErrorMessagePopup>(), nullptr);
}

// A player who never plays a card against the server's bot: the match opens the battle screen,
// the battle runs to its end in the frames, and the result the server made is fetched and shown.
TEST_F(AppStartTest, AMatchedBattleRunsToItsEndAndItsResultIsShown) {
  ReachMainView();
  const auto& cards = Session::Require().Cards();
  ASSERT_TRUE(cards && !cards->empty()) << "the account has no starter cards";
  // A new player names themselves before anything else opens (here without the naming popup).
  GameClient::Instance().ChangeName("Tester");
  ASSERT_TRUE(PumpUntil([] { return !Session::Require().IsEmptyName(); })) << "the name was not taken";

  GameClient::Instance().StartMatchmaking(BattleType::Dual);
  ASSERT_TRUE(PumpUntil([] { return ViewManager::CurrentViewType() == ViewType::Battle; })) << "no battle screen";
  ASSERT_TRUE(PumpUntil([] { return Battle::Instance().State() == BattleState::Playing; })) << "the battle never started";
  // About 15 battle seconds pass each second here; a Dual battle lasts at most a few minutes.
  // Undrawn: the rules decide until the end, and drawing every frame would bind a slow
  // (sanitized or loaded) machine to the renderer's pace.
  session->SetDrawing(false);
  const bool ended = PumpUntil([] { return Battle::Instance().State() == BattleState::Done; }, ms(180'000));
  session->SetDrawing(true);
  ASSERT_TRUE(ended) << "the battle did not end; it reached tick " << Battle::Instance().Tick();
  ASSERT_TRUE(PumpUntil([&] { return Asked("EndBattleReq"); })) << "the end was not reported";
  ASSERT_TRUE(PumpUntil([&] { return eng::Object::FindObjectOfType<UIBattleResultPopup>() != nullptr; }, ms(20'000)))
      << "no result popup";
  EXPECT_TRUE(Asked("GetBattleResult"));
  EXPECT_EQ(eng::Object::FindObjectOfType<UIErrorMessagePopup>(), nullptr);
}

}  // namespace
}  // namespace e2e
