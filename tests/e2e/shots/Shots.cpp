// scripts/shots: draws the client as a player meets it, headless on the offscreen renderer against
// a test server of its own, and keeps one PNG file per screen and moment, named after it.
//
//   cardlane_shots DIR [WIDTHxHEIGHT]
//
// A screen or popup is one line of the list below: its file's name and how a player opens it from
// the lobby. Battle files have "battle" in their names.

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/startup/AppBootstrap.h"
#include "app/ui/UIPopupManager.h"
#include "app/views/ViewManager.h"
#include "battle/presentation/hand/UICard.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "e2e/support/AppSession.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/World.h"
#include "platform/engine/Object.h"
#include "screens/results/UIBattleResultPopup.h"

namespace {

using e2e::AppSession;
using Action = std::function<void(AppSession&)>;

// One screen or popup: the file's name (without ".png") and how a player opens it from the lobby.
// After the picture the tool closes every popup and goes back to the lobby.
struct Shot {
  std::string name;
  Action open;
};

// A tap on the shown object of that name, then a moment for it to open.
Action Tapping(std::string name) {
  return [name](AppSession& session) {
    session.Tap(name);
    session.Run(1.5);
  };
}

// The lobby's screens and the popups its HUD opens.
const std::vector<Shot> MenuShots = {
    {"lobby", [](AppSession& session) { session.Run(1.0); }},
    {"game-mode-popup", Tapping("StartBattleButton")},
    {"cards", Tapping("Item2")},
    {"lootbox", Tapping("Item3")},
    {"shop", Tapping("Item4")},
    {"rank", Tapping("Item5")},
    {"mail-popup", Tapping("MailButton")},
};

void BackToLobby(AppSession& session) {
  if (UIPopupManager* popups = UIPopupManager::Instance()) popups->CloseAll();
  if (ViewManager* views = ViewManager::Instance()) views->ChangeView(ViewType::Main);
  session.Run(1.0);
}

bool BothSidesFight() {
  bool red = false;
  bool blue = false;
  ecs::World& world = BattleContext::Current().EntityWorld();
  for (ecs::Entity entity : world.CreateQuery(ecs::With<ParameterComponent>{}).Entities()) {
    const ParameterComponent unit = world.Get<ParameterComponent>(entity);
    if (unit.hp <= 0 || unit.unitType == UnitType::Nexus) continue;
    (unit.team == TeamType::Red ? red : blue) = true;
  }
  return red && blue;
}

// The dearest hero the energy pays for: spells cast with no enemy in reach would waste it.
void Play(AppSession& session) {
  UICard* card = nullptr;
  if (!session.PumpUntil([&] { return (card = AppSession::AffordableCard(true)) != nullptr; })) {
    throw std::runtime_error("no card to play");
  }
  session.Tap(card->GetGameObject());
}

void Wait(AppSession& session, const std::function<bool()>& done, const std::string& what, int seconds) {
  if (!session.PumpUntil(done, AppSession::ms(seconds * 1000))) throw std::runtime_error("the client stopped before " + what);
}

// A ranked battle against the bot, from its start to its result.
void BattleShots(AppSession& session, const std::filesystem::path& dir) {
  session.StartBattle(BattleType::Dual);
  session.Run(2.0);
  session.Save(dir / "battle-start.png");
  Play(session);
  session.Run(0.25);
  session.Save(dir / "battle-card-played.png");
  // Cards keep coming from both sides while the two armies meet; the waits need no pictures.
  session.SetDrawing(false);
  Wait(session, [&] {
    if (AppSession::AffordableCard(true)) Play(session);
    return BothSidesFight();
  }, "the two sides met", 60);
  session.SetDrawing(true);
  session.Run(1.0);
  session.Save(dir / "battle-mid-fight.png");
  session.SetDrawing(false);
  Wait(session, [&] {
    if (AppSession::AffordableCard(true)) Play(session);
    return Battle::Instance().State() == BattleState::Done;
  }, "the battle's end", 240);
  session.SetDrawing(true);
  session.Run(0.3);
  session.Save(dir / "battle-end.png");
  Wait(session, [] { return eng::Object::FindObjectOfType<UIBattleResultPopup>() != nullptr; }, "the result popup", 20);
  session.Run(5.0);  // its reveal, slowed while the end's slow motion lasts
  session.Save(dir / "battle-result.png");
}

int Usage() {
  std::fprintf(stderr, "usage: cardlane_shots DIR [WIDTHxHEIGHT]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) return Usage();
  const std::filesystem::path dir = argv[1];
  int width = 1280;
  int height = 720;
  if (argc == 3 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2) return Usage();
  if (width < 320 || height < 240) return Usage();
  try {
    if (const std::string why = e2e::TestServer::Unavailable(); !why.empty()) throw std::runtime_error(why);
    std::filesystem::create_directories(dir);
    const e2e::ServerInstance server(AppSession::ServerOptions());
    AppSession session(server, width, height,
                       std::filesystem::temp_directory_path() / ("cardlane-shots-" + std::to_string(::getpid())));
    if (!session.PumpUntil([] { return eng::Object::FindObjectOfType<AppBootstrap>() != nullptr; })) {
      throw std::runtime_error("the title never showed");
    }
    session.Run(1.0);
    session.Save(dir / "title.png");
    session.EnterAsNewPlayer("Shots");
    int failed = 0;
    for (const Shot& shot : MenuShots) {
      try {
        shot.open(session);
        session.Save(dir / (shot.name + ".png"));
      } catch (const std::exception& e) {
        std::fprintf(stderr, "cardlane_shots: %s: %s\n", shot.name.c_str(), e.what());
        ++failed;
      }
      BackToLobby(session);
    }
    BattleShots(session, dir);
    // A cooperative battle against the waves, from the same popup.
    try {
      BackToLobby(session);
      session.StartBattle(BattleType::Coop);
      session.Run(2.0);
      session.Save(dir / "battle-coop-start.png");
      session.SetDrawing(false);
      session.Run(20.0);
      session.SetDrawing(true);
      session.Run(0.5);
      session.Save(dir / "battle-coop-waves.png");
    } catch (const std::exception& e) {
      std::fprintf(stderr, "cardlane_shots: the cooperative battle: %s\n", e.what());
      ++failed;
    }
    std::printf("cardlane_shots: the pictures are in %s\n", dir.string().c_str());
    return failed == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cardlane_shots: %s\n", e.what());
    return 1;
  }
}
