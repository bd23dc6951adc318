// scripts/shots: draws the client as a player meets it, headless on the offscreen renderer against
// a test server of its own, and keeps one PNG file per screen and moment, named after it.
//
//   cardlane_shots DIR [WIDTHxHEIGHT]
//
// A screen or popup is one line of the list below: its file's name and how a player opens it from
// the lobby. Battle files have "battle" in their names.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/hud/UISideMenu.h"
#include "app/lobby/UILobbyArea.h"
#include "app/ui/UIAlerter.h"
#include "app/startup/AppBootstrap.h"
#include "app/ui/UIPopupManager.h"
#include "app/views/ViewManager.h"
#include "app/widgets/UIWidgetManager.h"
#include "battle/presentation/hand/UICard.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "e2e/support/AppSession.h"
#include "foundation/events/EventBus.h"
#include "net/Session.h"
#include "platform/ecs/World.h"
#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"
#include "screens/cards/UIHeroLevelUpPopup.h"
#include "screens/decks/UIDeckChangePopup.h"
#include "screens/lootbox/UILootBoxOpenResultPopup.h"
#include "screens/lootbox/UINewHeroPopup.h"
#include "screens/profile/UIUserInfoPopup.h"
#include "screens/results/UIBattleResultPopup.h"
#include "screens/results/UIPromotePopup.h"
#include "screens/results/UIRewardPopup.h"
#include "screens/season/UISeasonInfo.h"
#include "screens/social/UIChatPopup.h"

namespace {

using e2e::AppSession;
using Action = std::function<void(AppSession&)>;

// One screen or popup: the file's name (without ".png") and how a player opens it from the lobby.
// After the picture the tool closes every popup and goes back to the lobby.
struct Shot {
  std::string name;
  Action open;
  Action close = {};  // what the player does to put the screen back as it was, when leaving is not enough
};

// The shown object of that name under a shown object named `within`; "*" names its first child.
eng::GameObject* FindShownWithin(std::string_view within, std::string_view name) {
  for (eng::RectTransform* rect : eng::Object::FindObjectsOfType<eng::RectTransform>()) {
    if (name == "*") {
      const eng::Transform* parent = rect->GetTransform().Parent();
      if (parent && parent->GetGameObject().Name() == within) return &rect->GetGameObject();
      continue;
    }
    if (rect->GetGameObject().Name() != name) continue;
    for (eng::Transform* up = rect->GetTransform().Parent(); up; up = up->Parent()) {
      if (up->GetGameObject().Name() == within) return &rect->GetGameObject();
    }
  }
  return nullptr;
}

// A tap on the shown object of that name ("Parent/Name" for one under a named object), then a
// moment for it to open.
Action Tapping(std::string name) {
  return [name](AppSession& session) {
    if (const auto slash = name.find('/'); slash != std::string::npos) {
      session.Run(0.1);  // laid out
      const eng::GameObject* object = FindShownWithin(std::string_view(name).substr(0, slash), std::string_view(name).substr(slash + 1));
      if (!object) throw std::runtime_error("nothing named " + name + " is shown");
      const auto corners = object->GetComponent<eng::RectTransform>()->GetWorldCorners();
      session.Tap({(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
    } else {
      session.Tap(name);
    }
    session.Run(1.5);
  };
}

// Taps in turn, each followed by a moment for what it opens.
Action TappingInTurn(std::vector<std::string> names) {
  return [names](AppSession& session) {
    for (const std::string& name : names) Tapping(name)(session);
  };
}

// Opens a popup as the client itself would, for a moment that a fresh account cannot reach by taps.
Action Showing(std::function<void()> show) {
  return [show](AppSession& session) {
    show();
    session.Run(1.5);
  };
}

Core::Card FirstOwnedCard() {
  const Session* session = Session::Instance();
  if (!session || !session->Cards() || session->Cards()->empty()) throw std::runtime_error("the player owns no card");
  return session->Cards()->front();
}

// Buys a normal box and follows its reveal: the first new hero's popup, then the whole reveal.
void OpenBox(AppSession& session, const std::filesystem::path& dir) {
  TappingInTurn({"Item3", "Open1", "Yes"})(session);
  bool heroShot = false;
  for (int step = 0; step < 40; ++step) {
    if (UINewHeroPopup* hero = eng::Object::FindObjectOfType<UINewHeroPopup>()) {
      session.Run(1.0);
      if (!heroShot) session.Save(dir / "new-hero-popup.png");
      heroShot = true;
      hero->Close();
    }
    session.Run(0.5);
    const UILootBoxOpenResultPopup* reveal = eng::Object::FindObjectOfType<UILootBoxOpenResultPopup>();
    if (reveal && reveal->exitButton && reveal->exitButton->GetGameObject().ActiveInHierarchy()) break;
  }
  if (!eng::Object::FindObjectOfType<UILootBoxOpenResultPopup>()) throw std::runtime_error("no reveal opened");
  session.Run(1.0);
}

// The lobby's screens and the popups its HUD opens.
const std::vector<Shot> MenuShots = {
    {"lobby", [](AppSession& session) { session.Run(1.0); }},
    {"lobby-chat", [](AppSession& session) {
       // The player at the left, under the chat overlay, says something while a toast shows.
       UILobbyArea* lobby = eng::Object::FindObjectOfType<UILobbyArea>();
       if (!lobby) throw std::runtime_error("no lobby");
       lobby->Touch(eng::Vector2{300.0f, 400.0f} * (static_cast<float>(session.Height()) / 1080.0f));
       session.Run(4.0);
       Tapping("ChatButton")(session);
       UIChatPopup* chat = eng::Object::FindObjectOfType<UIChatPopup>();
       if (!chat || !chat->chatInput) throw std::runtime_error("no chat popup");
       chat->chatInput->SetText("Anyone up for a co-op run?");
       session.Tap("Send");
       session.Run(0.3);
       UIPopupManager::Instance()->CloseAll();
       UIAlerter::Show("ALERTER_TOO_FAST_CHAT_REQUEST");
       session.Run(0.9);
     }},
    {"game-mode-popup", Tapping("StartBattleButton")},
    {"cards", Tapping("Item2")},
    {"card-details", TappingInTurn({"Item2", "Info"}), Tapping("Close")},
    {"deck-change-popup", Showing([] {
       const Session* session = Session::Instance();
       UIPopupManager::Require().Create<UIDeckChangePopup>().Show(session->MainDeck(), FirstOwnedCard());
     })},
    {"lootbox", Tapping("Item3")},
    {"lootbox-guide-popup", TappingInTurn({"Item3", "Guide"})},
    {"preferred-cards-popup", TappingInTurn({"Item3", "SetPreferredHero"})},
    {"preferred-cards-chosen", TappingInTurn({"Item3", "SetPreferredHero", "OwnedCardList/*"})},
    {"shop", Tapping("Item4")},
    {"shop-crystal", TappingInTurn({"Item4", "ShopView/UITabItem: 1"})},
    {"shop-gold", TappingInTurn({"Item4", "ShopView/UITabItem: 2"})},
    {"shop-special", TappingInTurn({"Item4", "ShopView/UITabItem: 3"})},
    {"rank", Tapping("Item5")},
    {"mail-popup", Tapping("MailButton")},
    {"missions-popup", Tapping("MissionButton")},
    {"event-missions-popup", Tapping("EventMissionButton")},
    {"chat-popup", Tapping("ChatButton")},
    {"side-menu", Tapping("SideMenuButton")},
    {"friends-popup", TappingInTurn({"SideMenuButton", "FriendButton"})},
    {"settings-popup", TappingInTurn({"SideMenuButton", "SettingButton"})},
    {"season-track", Tapping("RewardTrackButton")},
    {"season-pass-popup", Tapping("BattlePassButton")},
    {"avatar-popup", Tapping("AvatarButton")},
    {"profile-popup", Showing([] { UIUserInfoPopup::Show(Session::Instance()->UserId()); })},
    {"level-up-popup", Showing([] {
       Core::Card card = FirstOwnedCard();
       card.level = std::max(2, card.level + 1);
       UIHeroLevelUpPopup::Show(card);
     })},
    {"promote-popup", Showing([] { UIPromotePopup::Show(2, true); })},
    {"reward-popup", Showing([] {
       Core::GameResource gold;
       gold.category = GameResourceCategory::Gold;
       gold.point = 1500;
       Core::GameResource card;
       card.category = GameResourceCategory::Card;
       card.cardType = FirstOwnedCard().type;
       card.cardExp = 3;
       UIRewardPopup::Show(RewardCategory::Normal, {gold, card}, {});
     })},
};

void BackToLobby(AppSession& session) {
  if (UIPopupManager* popups = UIPopupManager::Instance()) popups->CloseAll();
  if (const UIWidgetManager* widgets = UIWidgetManager::Instance()) {
    if (UISideMenu* side = widgets->Find<UISideMenu>()) side->Hide();
  }
  if (UISeasonInfo* season = eng::Object::FindObjectOfType<UISeasonInfo>()) season->ShowTrack(false);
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
  std::fprintf(stderr, "usage: cardlane_shots DIR [WIDTHxHEIGHT [NAME...]]\n");
  return 2;
}

// The names asked for on the command line (every file when none): a file is drawn when its name
// starts with one of them.
class Wanted {
 public:
  Wanted(char** first, char** last) : _names(first, last) {}
  bool operator()(const std::string& file) const {
    return _names.empty() || std::any_of(_names.begin(), _names.end(), [&](const std::string& name) { return file.starts_with(name); });
  }

 private:
  std::vector<std::string> _names;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::filesystem::path dir = argv[1];
  int width = 1280;
  int height = 720;
  if (argc >= 3 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2) return Usage();
  const Wanted wanted(argv + std::min(argc, 3), argv + argc);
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
      if (!wanted(shot.name)) continue;
      try {
        shot.open(session);
        session.Save(dir / (shot.name + ".png"));
        if (shot.close) shot.close(session);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "cardlane_shots: %s: %s\n", shot.name.c_str(), e.what());
        ++failed;
      }
      BackToLobby(session);
    }
    // The box reveal changes the collection, so it comes after the new account's screens.
    if (wanted("lootbox-reveal") || wanted("new-hero-popup") || wanted("cards-after-box")) try {
      OpenBox(session, dir);
      session.Save(dir / "lootbox-reveal.png");
      BackToLobby(session);
      Tapping("Item2")(session);
      session.Save(dir / "cards-after-box.png");
    } catch (const std::exception& e) {
      std::fprintf(stderr, "cardlane_shots: the box reveal: %s\n", e.what());
      ++failed;
    }
    if (!wanted("battle")) {
      std::printf("cardlane_shots: the pictures are in %s\n", dir.string().c_str());
      return failed == 0 ? 0 : 1;
    }
    BackToLobby(session);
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
