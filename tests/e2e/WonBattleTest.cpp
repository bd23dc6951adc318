#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/views/ViewManager.h"
#include "battle/presentation/hand/UICard.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "e2e/support/AppSession.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/World.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "screens/results/UIBattleResultPopup.h"
#include "screens/results/UICustomBattleResultPopup.h"

namespace e2e {
namespace {

// The built-in balance document with bots that think `seconds` between their cards: the bot of the
// document plays as well as a player who taps the cards it can pay for, so only a slower one leaves
// the battle to the player every time.
std::string SlowBotBalance(float seconds) {
  std::ifstream file(std::filesystem::path(CARDLANE_SOURCE_DIR) / "data/balance/balanceData.json");
  std::stringstream text;
  text << file.rdbuf();
  nlohmann::json balance = nlohmann::json::parse(text.str());
  for (nlohmann::json& bot : balance.at("bots")) bot["thinkDelay"] = seconds;
  return balance.dump();
}

// A player's whole battle through the shipped screens: the game-mode popup's button, taps on the
// hand's cards until the end, and the result popup's confirm back to the lobby.
class WonBattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = TestServer::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    server.emplace(AppSession::ServerOptions(SlowBotBalance(20.0f)));
    const auto folder = std::filesystem::temp_directory_path() / ("cardlane-won-battle-" + std::to_string(::getpid()));
    session = std::make_unique<AppSession>(*server, 1280, 720, folder);
    session->EnterAsNewPlayer("Winner");
    ended = EventBus::Instance().battleEnded.Subscribe([this](int team) {
      if (!winner) winner = team;
    });
  }
  void TearDown() override {
    ended = {};
    session.reset();
  }

  // Taps the dearest hero the energy pays for, whenever there is one, until the battle ends.
  // Returns the cards the player's taps made the battle use.
  int PlayToTheEnd() {
    Battle& battle = Battle::Instance();
    int used = 0;
    const auto listener = EventBus::Instance().cardUsed.Subscribe([&](const BattleCard& card) {
      if (card.playerNo == battle.ControlPlayerNo()) ++used;
    });
    session->SetDrawing(false);  // the rules decide until the end; nothing needs looking at
    const bool done = session->PumpUntil([&] {
      if (UICard* card = AppSession::AffordableCard(true)) session->Tap(card->GetGameObject());
      return battle.State() == BattleState::Done;
    }, AppSession::ms(240'000));
    session->SetDrawing(true);
    EXPECT_TRUE(done) << "the battle did not end by tick " << battle.Tick();
    return used;
  }

  // Waits for the result popup of type P, checks that it tells a win, and confirms it.
  template <class P>
  void ConfirmWonResult() {
    P* popup = nullptr;
    ASSERT_TRUE(session->PumpUntil([&] { return (popup = eng::Object::FindObjectOfType<P>()) != nullptr; },
                                   AppSession::ms(30'000)))
        << "no result popup";
    session->Run(3.0);  // its reveal
    ASSERT_NE(popup->winStateObj.Get(), nullptr);
    EXPECT_TRUE(popup->winStateObj.Get()->ActiveInHierarchy()) << "the result does not tell a win";
    session->Tap("Confirm");
    EXPECT_TRUE(session->PumpUntil([] { return ViewManager::CurrentViewType() == ViewType::Main; }))
        << "the confirm did not lead back to the lobby";
  }

  std::optional<ServerInstance> server;
  std::unique_ptr<AppSession> session;
  std::optional<int> winner;
  EventSubscription ended;
};

TEST_F(WonBattleTest, ARankedBattleIsWonByTappingCardsAndItsResultLeadsBackToTheLobby) {
  session->StartBattle(BattleType::Dual);
  const int used = PlayToTheEnd();
  EXPECT_GT(used, 3) << "the taps played too few cards";
  ASSERT_TRUE(winner.has_value());
  EXPECT_EQ(*winner, static_cast<int>(Battle::Instance().MyTeam())) << "the bot won";
  ConfirmWonResult<UIBattleResultPopup>();
}

TEST_F(WonBattleTest, APracticeStartsAtOnceWithoutTheServersStartAndEndsUnranked) {
  session->StartBattle(BattleType::Practice);
  EXPECT_EQ(Battle::Instance().Type(), BattleType::Practice);
  for (const auto& request : server->Entries("request")) {
    EXPECT_NE(request.value("name", std::string()), "StartBattleReq") << "a practice waits for no start";
  }
  PlayToTheEnd();
  ASSERT_TRUE(winner.has_value());
  EXPECT_EQ(*winner, static_cast<int>(Battle::Instance().MyTeam()));
  ConfirmWonResult<UICustomBattleResultPopup>();
}

TEST_F(WonBattleTest, ACooperativeBattleTakesTheCardsThePlayerTaps) {
  session->StartBattle(BattleType::Coop);
  Battle& battle = Battle::Instance();
  std::vector<int> used;
  const auto listener = EventBus::Instance().cardUsed.Subscribe([&](const BattleCard& card) {
    if (card.playerNo == battle.ControlPlayerNo()) used.push_back(card.type);
  });
  UICard* card = nullptr;
  ASSERT_TRUE(session->PumpUntil([&] { return (card = AppSession::AffordableCard(true)) != nullptr; }, AppSession::ms(60'000)))
      << "no hero became affordable";
  const int type = card->GetCard().type;
  session->Tap(card->GetGameObject());
  ASSERT_TRUE(session->PumpUntil([&] { return !used.empty(); }, AppSession::ms(60'000))) << "the tap played no card";
  EXPECT_EQ(used.front(), type);
  EXPECT_TRUE(session->PumpUntil([&] {
    ecs::World& world = BattleContext::Current().EntityWorld();
    for (ecs::Entity entity : world.CreateQuery(ecs::With<ParameterComponent>{}).Entities()) {
      const ParameterComponent unit = world.Get<ParameterComponent>(entity);
      if (unit.type == type && unit.playerNo == battle.ControlPlayerNo()) return true;
    }
    return false;
  }, AppSession::ms(60'000))) << "the card's unit never came";
}

}  // namespace
}  // namespace e2e
