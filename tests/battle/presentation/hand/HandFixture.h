/*
 * Builds a headless stage for the hand of cards: engine, renderer, HUD canvas, toast alerter,
 * battle system and the hand's controls. A test calls StartBattle to bind a battle and create its
 * world, then moves time on with Frames, Seconds or FramesUntil, which advance the session, the
 * battle system and the engine together. Helpers read both sides of the hand, the slots on screen
 * and the card buffers in the world, so that a test can compare them. Taps go in through the
 * pointer driver and are handled in the frame run after them.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../../simulation/WorldTestSupport.h"
#include "../PresentationFixture.h"
#include "app/ui/UIAlerter.h"
#include "battle/presentation/hand/UIBattleControls.h"
#include "battle/presentation/hand/UICard.h"
#include "battle/presentation/hand/UICardPool.h"
#include "battle/presentation/hand/UICardSlot.h"
#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/BattleTransport.h"
#include "battle/simulation/BattleWorld.h"
#include "battle/simulation/ECSExtensions.h"
#include "battle/simulation/components/CurrentCardBufferElement.h"
#include "battle/simulation/components/NextCardBufferElement.h"
#include "foundation/localization/Localization.h"
#include "platform/core/Log.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/NullRenderer.h"
#include "platform/gfx/placeholder/PlaceholderSprites.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerDriver.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISystem.h"

namespace hand_test {

using presentation_test::PresentationTest;

// One frame is 20 ms, so 50 frames make a second. The harness, the session and the battle system
// all take their frame time from this number, which keeps their clocks in step.
constexpr int kFrameMs = 20;
// A spell made free, for the affordable-at-any-energy cases.
constexpr int kFreeSpell = 5004;
constexpr int kSpell = 5002;
constexpr int kHero = 1001;

// A hand on a headless 1920 x 1080 HUD, bound to a battle of "red" (player 0) that the test either
// runs frame by frame or feeds with card events of its own. Errors the hand reports are kept.
class HandTest : public PresentationTest {
 protected:
  void SetUp() override {
    StartEngine(battle_harness::ModifiedBalance([](BalanceData& data) {
      // The cards are copied, edited and put back as a new list; only the free spell's cost is
      // touched.
      std::vector<CardData> cards = data.cards.Items();
      for (CardData& card : cards) {
        if (card.type == kFreeSpell) card.cost = 0;
      }
      data.cards = SharedList<CardData>(std::move(cards));
    }));
    harness->SetFrameSeconds(kFrameMs / 1000.0);
    // The callback holds a pointer to this fixture, so TearDown has to clear the capture before
    // the fixture goes.
    eng::Log::SetCapture([this](eng::LogLevel level, std::string_view message) {
      if (level == eng::LogLevel::Error) errors.emplace_back(message);
    });
    // Reset here and again in TearDown, so that pointer state from one test does not reach the
    // next.
    eng::EventSystem::Current().Reset();
    graphics = std::make_unique<eng::Graphics>(std::make_unique<eng::NullRenderer>(1920, 1080));
    ui = std::make_unique<eng::UISystem>();
    // The art lookup answers with nothing for every name, so no card has art of its own here.
    eng::PlaceholderSprites::Register([](std::string_view) -> std::optional<eng::CardArtSpec> { return std::nullopt; });
    UIAlerter::RegisterTemplate();
    eng::GameObject::Create("Alerter").AddComponent<UIAlerter>();

    context = std::make_unique<BattleContext>(BattleContext::Setup{
        balance, session, std::make_shared<world_test::RecordingTransport>(), std::make_shared<BattleScenePools>(), &EventBus::Instance()});
    system = &BattleSystem::Install(*context);
    UpdateWorldEachFrame();

    eng::Canvas& canvas = eng::UIBuilder::CreateCanvas("HUD", eng::CanvasOrder::Hud);
    controls = &UIBattleControls::Create(canvas.GetTransform(), context.get());
    // As the widget manager does.
    controls->Initialize();
    // The hand starts hidden; the view change raised by ShowBattleView brings it up later.
    controls->Hide();
    harness->Step();
  }

  void TearDown() override {
    eng::Log::SetCapture(nullptr);
    // A test that started no battle has no world to shut down. The world goes before the UI and
    // graphics, and those before the base fixture's engine.
    if (world) world->Shutdown();
    world.reset();
    ui.reset();
    graphics.reset();
    eng::EventSystem::Current().Reset();
    PresentationTest::TearDown();
  }

  // As the app does: a bound battle of `type`, the battle view, then the battle's world, which
  // ticks once it plays. (A view change ends the world's entities.)
  void StartBattle(const std::string& type, bool play = true) {
    GetBattle().Bind(battle_harness::MakeBattleInfo(type, 11, true));
    ShowBattleView();
    world = BattleWorld::Create(*context, {battle_harness::BuiltInBattleData(), nullptr, nullptr, 3});
    world->Initialize();
    // With play false the state is left alone, so a test can raise card events by hand without the
    // simulation adding its own.
    if (play) GetBattle().SetState(BattleState::Playing);
  }
  void ShowBattleView() { Events().viewChanged.Raise({ViewType::Main, ViewType::Battle, 0.0f}); }

  void Frames(int count = 1) {
    // The session's time and the system's frame time are set before the step, so that the step
    // already works with the new time.
    for (int i = 0; i < count; ++i) {
      session->Advance(kFrameMs);
      system->SetFrameTime(kFrameMs / 1000.0f);
      harness->Step();
    }
  }
  // Rounds to the nearest frame: 0.2 s gives 200 / 20 + 0.5 = 10.5, cut to 10. Without the half, a
  // product a hair below a whole number would lose a frame.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 1000.0 / kFrameMs + 0.5)); }
  // Tests the condition before each frame, so a state already reached costs no time. The default
  // limit is 3000 frames, or 60 s. A failed assertion leaves only this helper, not the calling
  // test.
  void FramesUntil(const std::function<bool()>& done, int limit = 3000) {
    for (int i = 0; i < limit && !done(); ++i) Frames();
    ASSERT_TRUE(done()) << "not reached in " << limit << " frames; tick " << GetBattle().Tick() << ", state "
                        << static_cast<int>(GetBattle().State()) << (errors.empty() ? std::string() : ", " + errors.front());
  }

  BattleCard Card(int id, int type, int stack = 0, int playerNo = 0) { return {playerNo, id, type, 1, stack}; }

  UICardSlot& CurrentSlot(std::size_t i) { return *controls->currentCardSlots.at(i); }
  UICardSlot& NextSlot() { return controls->GetNextCardSlot(); }
  // Ids shown in the current slots, 0 for an empty one.
  std::vector<int> ShownIds() {
    // A place in the list is a slot's index, so gaps stay visible: with slot 1 empty, cards 1, 3
    // and 4 read {1, 0, 3, 4}. Tests therefore must not use 0 as a card id.
    std::vector<int> ids;
    for (const auto& slot : controls->currentCardSlots) ids.push_back(slot->Card() ? slot->Card()->Id() : 0);
    return ids;
  }
  template <class Element>
  std::vector<int> BufferIds(int playerNo) {
    // The simulation's side of the hand, in buffer order, to be compared with ShownIds or the next
    // slot.
    std::vector<int> ids;
    const PlayerComponent player = ECSExtensions::FindPlayer(World(), playerNo);
    for (const Element& element : World().GetBuffer<Element>(player.entity)) ids.push_back(element.card.id);
    return ids;
  }
  static eng::Vector3 PositionOf(const eng::Component& c) { return c.GetTransform().Position(); }
  static bool Near(eng::Vector3 a, eng::Vector3 b) { return (a - b).magnitude() < 0.5f; }

  static eng::Vector2 ScreenCentre(const eng::Component& c) {
    // Corners 0 and 2 lie opposite each other, so their average is the middle of the card.
    const auto corners = c.GetComponent<eng::RectTransform>()->GetWorldCorners();
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
  }
  // A finger on the card, through the pointer events; the frame after handles it.
  void Tap(const UICard& card) {
    // Steps the engine once without advancing the session, so that the card's position is current
    // when its centre is read.
    harness->Step();
    finger.Tap(ScreenCentre(card));
    Frames();
  }

  // Texts the toasts showed or still queue.
  std::vector<std::string> Toasts() {
    std::vector<std::string> texts;
    UIAlerter& alerter = *UIAlerter::Instance();
    // Texts already showing come before the queued ones.
    for (const eng::Text* text : alerter.GetComponentsInChildren<eng::Text>()) texts.push_back(text->GetText());
    for (const std::string& queued : alerter.Queue()) texts.push_back(queued);
    return texts;
  }
  static std::string Text(std::string_view key) { return Localization::Current().Get(key); }

  std::unique_ptr<eng::Graphics> graphics;
  std::unique_ptr<eng::UISystem> ui;
  eng::PointerDriver finger;
  BattleSystem* system = nullptr;
  std::shared_ptr<BattleWorld> world;
  UIBattleControls* controls = nullptr;
  std::vector<std::string> errors;
};

}  // namespace hand_test
