#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/widgets/UIWidgetManager.h"
#include "battle/presentation/BattleScreen.h"
#include "battle/presentation/Character.h"
#include "platform/anim/RigData.h"
#include "platform/anim/SkeletonAnimation.h"
#include "battle/presentation/hand/UIBattleControls.h"
#include "battle/presentation/hand/UICard.h"
#include "battle/presentation/hand/UICardSlot.h"
#include "battle/presentation/hud/EnergyBar.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "e2e/support/AppSession.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/World.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/gfx/Graphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "screens/results/UIBattleResultPopup.h"

namespace e2e {
namespace {

// The camera's clear colour: what the screen shows where nothing is drawn.
constexpr eng::Color32 ClearColor{48, 77, 120, 255};
// The time scale the end's slow motion holds the game at.
constexpr float SlowestTimeScale = 0.1f;

bool Same(eng::Color32 a, eng::Color32 b) {
  return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

// How many pixels of a square around a screen point (pixels from the bottom left) differ.
int Differing(const eng::Bitmap& a, const eng::Bitmap& b, eng::Vector2 screen, int half) {
  const int cx = static_cast<int>(screen.x);
  const int cy = a.Height() - 1 - static_cast<int>(screen.y);
  int count = 0;
  for (int y = std::max(0, cy - half); y <= std::min(a.Height() - 1, cy + half); ++y) {
    for (int x = std::max(0, cx - half); x <= std::min(a.Width() - 1, cx + half); ++x) {
      if (!Same(a.GetPixel(x, y), b.GetPixel(x, y))) ++count;
    }
  }
  return count;
}

eng::Vector2 ScreenCentre(const eng::GameObject& object) {
  const auto corners = object.GetComponent<eng::RectTransform>()->GetWorldCorners();
  return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

struct Unit {
  ecs::Entity entity;
  ParameterComponent parameter;
  Character* character;
};

// The living units of the running battle with the characters that draw them.
std::vector<Unit> LivingUnits() {
  std::vector<Unit> units;
  ecs::World& world = BattleContext::Current().EntityWorld();
  for (ecs::Entity entity : world.CreateQuery(ecs::With<ParameterComponent>{}).Entities()) {
    const ParameterComponent parameter = world.Get<ParameterComponent>(entity);
    const auto ref = world.FindManaged<CharacterRef>(entity);
    if (parameter.hp > 0) units.push_back({entity, parameter, ref ? ref->Get() : nullptr});
  }
  return units;
}

// The client as a player has it, 1280x720, against the test server's bot: every frame it draws is
// checked by its pixels and kept in the build tree.
class PlayedBattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = TestServer::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    server.emplace(AppSession::ServerOptions());
    const auto folder = std::filesystem::temp_directory_path() / ("cardlane-played-battle-" + std::to_string(::getpid()));
    session = std::make_unique<AppSession>(*server, 1280, 720, folder);
    std::filesystem::create_directories(Frames);
  }
  void TearDown() override { session.reset(); }

  // Draws the current state again without stepping the battle, with `hidden` switched off; their
  // objects stay active, so nothing the battle holds on them is disturbed.
  eng::Bitmap DrawnWithout(const std::vector<eng::Component*>& hidden, const std::string& name) {
    for (eng::Component* part : hidden) part->SetEnabled(false);
    eng::Graphics::Current()->Render();
    eng::Bitmap frame = session->Frame();
    for (eng::Component* part : hidden) part->SetEnabled(true);
    frame.SavePng((Frames / (name + ".png")).string());
    return frame;
  }
  eng::Bitmap Drawn(const std::string& name) {
    eng::Graphics::Current()->Render();
    eng::Bitmap frame = session->Frame();
    frame.SavePng((Frames / (name + ".png")).string());
    return frame;
  }

  // Every living unit is drawn where the camera puts it: its pixels differ from the ground's.
  void ExpectEveryUnitDrawn(const std::string& moment) {
    // A character shows from its second frame on (its first places it), and the other side's
    // cards come in whatever frame the server hands them over: the units of this frame are looked
    // at after one more.
    std::vector<ecs::Entity> seen;
    for (const Unit& unit : LivingUnits()) seen.push_back(unit.entity);
    session->Harness().Step();
    std::vector<Unit> units;
    for (const Unit& unit : LivingUnits()) {
      if (std::find(seen.begin(), seen.end(), unit.entity) != seen.end()) units.push_back(unit);
    }
    ASSERT_FALSE(units.empty());
    std::vector<eng::Component*> characters;
    for (const Unit& unit : units) {
      ASSERT_NE(unit.character, nullptr) << "a unit of card " << unit.parameter.type << " has no character";
      ASSERT_NE(unit.character->Rig(), nullptr) << "a unit of card " << unit.parameter.type << " has no art";
      characters.push_back(unit.character->Rig());
    }
    const eng::Bitmap frame = Drawn("battle-" + moment);
    const eng::Bitmap ground = DrawnWithout(characters, "battle-" + moment + "-ground");
    for (const Unit& unit : units) {
      // The middle of its art, which a flying unit's rig carries above its feet.
      const eng::SkeletonAnimation& rig = *unit.character->Rig();
      const eng::Vector3 middle = rig.GetTransform().TransformPoint({0.0f, rig.Data()->height * 0.5f, 0.0f});
      const eng::Vector2 at = AppSession::WorldToScreen(middle);
      EXPECT_GT(Differing(frame, ground, at, 6), 10)
          << moment << ": card " << unit.parameter.type << " of team " << static_cast<int>(unit.parameter.team)
          << " is not drawn at (" << at.x << ", " << at.y << ")";
    }
  }

  // Why ticks stopped: the lockstep's wait, and the last requests the server heard.
  std::string Stalled() const {
    const Battle& battle = Battle::Instance();
    std::string text = ", single " + std::to_string(battle.IsSingle()) + ", waiting for steps " +
                       std::to_string(battle.ElapsedFromSynchronizeStarTime()) + " ms; requests:";
    const auto requests = server->Entries("request");
    for (std::size_t i = requests.size() > 8 ? requests.size() - 8 : 0; i < requests.size(); ++i) {
      text += " " + requests[i].value("name", std::string());
    }
    return text;
  }

  const std::filesystem::path Frames = std::filesystem::path(CARDLANE_E2E_FRAMES) / "PlayedBattle";
  std::optional<ServerInstance> server;
  std::unique_ptr<AppSession> session;
};

TEST_F(PlayedBattleTest, ABattleIsDrawnPlayedWithThePointerAndEndsInItsResult) {
  session->EnterAsNewPlayer("Tester");
  EXPECT_EQ(BattleScreen::Check(), std::vector<std::string>{}) << "the main scene is complete";
  session->StartBattle(BattleType::Dual);
  session->Run(2.0);  // the opening hand flies in

  // The field is drawn: the clear colour is well under half of the frame.
  const eng::Bitmap start = Drawn("battle-start");
  int clear = 0;
  for (int y = 0; y < start.Height(); ++y) {
    for (int x = 0; x < start.Width(); ++x) clear += Same(start.GetPixel(x, y), ClearColor) ? 1 : 0;
  }
  EXPECT_LT(clear, start.Width() * start.Height() / 2) << "the field is not drawn";
  ExpectEveryUnitDrawn("start");

  // The hand's cards and the energy bar are drawn at the bottom, over the field.
  UIBattleControls* hand = eng::Object::FindObjectOfType<UIBattleControls>();
  EnergyBar* energy = eng::Object::FindObjectOfType<EnergyBar>();
  ASSERT_NE(hand, nullptr) << "the hand is not shown";
  ASSERT_NE(energy, nullptr) << "the energy bar is not shown";
  std::vector<UICard*> cards;
  for (UICard* card : hand->LiveCards()) {
    if (card->Slot() && card->Slot()->SlotType() == CardSlotType::Current) cards.push_back(card);
  }
  ASSERT_FALSE(cards.empty()) << "no card in the hand";
  const eng::Bitmap noHud = DrawnWithout({UIWidgetManager::Instance()->GetComponent<eng::Canvas>()}, "battle-start-without-hud");
  for (UICard* card : cards) {
    const eng::Vector2 at = ScreenCentre(card->GetGameObject());
    EXPECT_LT(at.y, session->Height() / 3.0f) << "a hand card is not at the bottom";
    EXPECT_GT(Differing(start, noHud, at, 10), 100) << "a hand card is not drawn";
  }
  const eng::Vector2 bar = ScreenCentre(energy->GetGameObject());
  EXPECT_LT(bar.y, session->Height() / 4.0f) << "the energy bar is not at the bottom";
  EXPECT_GT(Differing(start, noHud, bar, 8), 50) << "the energy bar is not drawn";

  // A tap on a card the player can pay for plays it: the card is used, and its unit is drawn.
  Battle& battle = Battle::Instance();
  const int me = battle.ControlPlayerNo();
  UICard* chosen = nullptr;
  ASSERT_TRUE(session->PumpUntil([&] {
    for (UICard* card : hand->LiveCards()) {
      if (card->Slot() && card->Slot()->SlotType() == CardSlotType::Current &&
          card->GetCardData().category == CardCategory::Hero && card->Cost() <= battle.GetPlayerEnergy(me)) {
        chosen = card;
        return true;
      }
    }
    return false;
  })) << "no hero card became affordable";
  std::vector<int> used;
  std::vector<ecs::Entity> spawned;
  EventBus& bus = EventBus::Instance();
  const auto usedListener = bus.cardUsed.Subscribe([&](const BattleCard& card) {
    if (card.playerNo == me) used.push_back(card.type);
  });
  const auto spawnListener = bus.unitSpawned.Subscribe([&](const EntityEventData& data) { spawned.push_back(data.entity); });
  const int type = chosen->GetCard().type;
  session->Tap(ScreenCentre(chosen->GetGameObject()));
  ASSERT_TRUE(session->PumpUntil([&] { return !used.empty(); }, AppSession::ms(30'000))) << "the tap made no card use";
  EXPECT_EQ(used.front(), type);
  ASSERT_TRUE(session->PumpUntil([&] {
    ecs::World& world = BattleContext::Current().EntityWorld();
    return std::any_of(spawned.begin(), spawned.end(), [&](ecs::Entity entity) {
      return world.Has<ParameterComponent>(entity) && world.Get<ParameterComponent>(entity).type == type;
    });
  }, AppSession::ms(60'000))) << "the card's unit never came";
  session->Run(1.0);
  ExpectEveryUnitDrawn("card-played");

  // Mid-fight: units of both teams are on the field, each drawn.
  ASSERT_TRUE(session->PumpUntil([] {
    bool red = false, blue = false;
    for (const Unit& unit : LivingUnits()) {
      if (unit.parameter.unitType == UnitType::Nexus) continue;
      (unit.parameter.team == TeamType::Red ? red : blue) = true;
    }
    return red && blue;
  }, AppSession::ms(60'000))) << "the two sides never met";
  ExpectEveryUnitDrawn("mid-fight");

  // The end: the result popup is drawn within 3 s of the result, while the slow motion runs.
  std::optional<double> resultAt;
  float scaleAtResult = 1.0f;
  const auto resultListener = bus.recordChanged.Subscribe([&] {
    if (resultAt) return;
    resultAt = eng::Time::UnscaledTime();
    scaleAtResult = eng::Time::TimeScale();
  });
  session->SetDrawing(false);  // until the end, the rules decide; nothing needs looking at
  const bool ended = session->PumpUntil([&] { return battle.State() == BattleState::Done; }, AppSession::ms(180'000));
  session->SetDrawing(true);
  ASSERT_TRUE(ended) << "the battle did not end; it reached tick " << battle.Tick() << Stalled();
  Drawn("battle-end");
  // The slow motion lasts 2.5 s of the app's clock, which runs faster than the machine's while the
  // result travels through the server. Once the slow motion holds the game at its slowest, the
  // app's clock waits for the result, so that it comes while the slow motion runs however busy the
  // machine is.
  ASSERT_TRUE(session->PumpUntil([&] { return resultAt || eng::Time::TimeScale() <= SlowestTimeScale; }))
      << "no slow motion at the end";
  ASSERT_TRUE(session->HoldUntil([&] { return resultAt.has_value(); }, AppSession::ms(20'000))) << "no result came";
  EXPECT_LT(scaleAtResult, 1.0f) << "the result came after the slow motion";
  const eng::Bitmap before = Drawn("battle-result-arrived");
  // Drawn means opened all the way: full size and opaque, not still growing in slowed time.
  UIBattleResultPopup* popup = nullptr;
  ASSERT_TRUE(session->PumpUntil([&] {
    popup = eng::Object::FindObjectOfType<UIBattleResultPopup>();
    const eng::CanvasGroup* group = popup ? popup->GetComponent<eng::CanvasGroup>() : nullptr;
    return popup && popup->GetTransform().LocalScale().x >= 0.999f && (!group || group->Alpha() >= 0.999f);
  }, AppSession::ms(30'000))) << "no result popup";
  EXPECT_LE(eng::Time::UnscaledTime() - *resultAt, 3.0) << "the result popup came late";
  const eng::Bitmap shown = Drawn("battle-result");
  EXPECT_GT(Differing(shown, before, ScreenCentre(popup->GetGameObject()), 100), 20'000) << "the result popup is not drawn";
}

}  // namespace
}  // namespace e2e
