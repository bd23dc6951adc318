/*
 * Runs the same practice battle twice, once with null views and once with characters, pools and
 * presentation systems, and requires both runs to reach the same state hashes. Client drives one
 * battle: Start binds and initializes it, Frame advances clock and world and records a hash when
 * the tick moved, and Shutdown ends it. A plain loop drives the first run and a hook in the
 * engine's systems stage the second, both in frames of 20 ms. Comparing the hash lists shows
 * whether drawing the battle altered what the simulation computed.
 */
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "battle/presentation/CharacterUnitViews.h"
#include "battle/presentation/PresentationSystems.h"
#include "battle/simulation/BattleLookups.h"
#include "battle/simulation/BattleStateHash.h"
#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/BattleTransport.h"
#include "battle/simulation/BattleWorld.h"
#include "battle/simulation/ECSExtensions.h"
#include "battle/simulation/components/FxComponent.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/UnitTags.h"
#include "platform/engine/Transform.h"

namespace presentation_test {
namespace {

constexpr int kFrameMs = 20;
constexpr int kTicks = 1200;  // a minute of battle: fights, deaths and removals

// Drops each request and calls neither callback, so no reply ever reaches the battle through the
// transport.
class SilentTransport final : public BattleTransport {
 public:
  void SynchronizeBattle(const Core::BattleStepData&, SuccessCallback, ErrorCallback) override {}
  void ReportAlive() override {}
  void SwitchToSingleBattle(SuccessCallback, ErrorCallback) override {}
  void ReportCorruptBattle(std::vector<std::string>) override {}
};

// A bot-against-bot Practice battle whose decks include an artillery hero that leaves areas.
Core::BattleInfo Info() {
  Core::BattleInfo info = MakeBattleInfo("Practice", 17, true);
  // The vectors are copies that go back in new lists, so other holders of the original lists keep
  // their decks.
  std::vector<Core::BattlePlayerInfo> players = info.players.Items();
  for (Core::BattlePlayerInfo& player : players) {
    std::vector<Tuple> deck = player.cards.Items();
    // Replaces the last card instead of adding one, which keeps the deck's size; the deck must not
    // be empty.
    deck.back() = {2003, 1};  // Bomber
    player.cards = SharedList<Tuple>(std::move(deck));
  }
  info.players = SharedList<Core::BattlePlayerInfo>(std::move(players));
  return info;
}

// One client's battle as the battle screen runs it: a frame advances the server clock, hands the
// frame time to the rules and updates the world.
class Client {
 public:
  // Installs the battle system already here, so that presentation systems can be hooked to
  // System() before Start. The context and clock are held by reference and must outlive the
  // client.
  Client(BattleContext& context, ManualSessionInfo& clock, std::shared_ptr<UnitViews> views)
      : _context(context), _clock(clock), _system(BattleSystem::Install(context)) {
    _views = std::move(views);
  }

  BattleSystem& System() { return _system; }

  void Start() {
    Battle& battle = _context.GetBattle();
    battle.Bind(Info());
    _world = BattleWorld::Create(_context, {BuiltInBattleData(), _views, nullptr, 5});
    _world->Initialize();
    ecs::World& world = _context.EntityWorld();
    for (int playerNo : {0, 1}) {
      // This is a copy of the player's record, so the bot settings count only after Set.
      PlayerComponent player = ECSExtensions::FindPlayer(world, playerNo);
      player.ai = true;
      player.aiThinkDelay = _context.TimeToTick(BattleLookups::GetBot(_context.Balance().Data(), 1).thinkDelay);
      world.Set(player.entity, player);
    }
    battle.SetState(BattleState::Playing);
  }

  // The clock must move before the update, which works from the new time. Frames that leave the
  // tick unchanged add no hash, so the lists of two clients line up by tick and not by frame.
  void Frame() {
    const int before = _context.GetBattle().Tick();
    _clock.Advance(kFrameMs);
    _system.SetFrameTime(static_cast<float>(kFrameMs) / 1000.0f);
    _context.EntityWorld().Update();
    if (_context.GetBattle().Tick() != before) hashes.push_back(BattleStateHash::Compute(_context));
  }

  bool Failed() const { return _world && _world->Failed(); }
  void Shutdown() {
    if (_world) _world->Shutdown();
  }

  std::vector<std::uint64_t> hashes;

 private:
  BattleContext& _context;
  ManualSessionInfo& _clock;
  BattleSystem& _system;
  std::shared_ptr<UnitViews> _views;
  std::shared_ptr<BattleWorld> _world;
};

using PresentedBattleTest = PresentationTest;

TEST_F(PresentedBattleTest, CharactersAndEffectsFollowAWholeBattleWithoutChangingIt) {
  // Without a screen.
  auto headlessClock = std::make_shared<ManualSessionInfo>("red", 1'000'000);
  BattleContext headless({balance, headlessClock, std::make_shared<SilentTransport>(), nullptr, nullptr});
  Client plain(headless, *headlessClock, nullptr);
  plain.Start();
  // With 1200 ticks to a minute a tick lasts 50 ms, or 2.5 frames, so about 3000 frames are
  // needed. The cap of 4800 ends the loop if the battle stalls.
  for (int frame = 0; plain.hashes.size() < kTicks && frame < kTicks * 4; ++frame) plain.Frame();
  ASSERT_FALSE(plain.Failed());
  ASSERT_EQ(plain.hashes.size(), static_cast<std::size_t>(kTicks));

  // With one: the same battle drawn in the engine's frames.
  harness->SetFrameSeconds(kFrameMs / 1000.0);
  // Takes the place of the fixture's context, whose transport is null, and must do so before
  // World() is read below.
  context = std::make_unique<BattleContext>(BattleContext::Setup{
      balance, session, std::make_shared<SilentTransport>(), std::make_shared<BattleScenePools>(), &EventBus::Instance()});
  Client shown(*context, *session, std::make_shared<CharacterUnitViews>());
  ecs::World& world = World();
  PresentationSystems::Install(*context, shown.System(), [] { return ViewType::Battle; });
  shown.Start();

  int deaths = 0;
  const EventSubscription died = Events().unitDied.Subscribe([&](const EntityEventData&) { ++deaths; });
  // Declared after the client and so destroyed before it, since the hook calls into it.
  const eng::Subscription frames =
      harness->GetEngine().AddFrameHook(eng::FrameStage::Systems, [&shown] { shown.Frame(); });
  std::size_t mostEffects = 0;
  int lagging = 0;
  for (int frame = 0; shown.hashes.size() < kTicks && frame < kTicks * 4; ++frame) {
    harness->Step();
    // Effects come and go, so the peak is kept; a count at the end could be zero.
    mostEffects = std::max(mostEffects, world.CreateQuery(ecs::With<ecs::Managed<FxComponent>>{}).Count());
    for (ecs::Entity unit : world.CreateQuery(ecs::With<ParameterComponent>{}, ecs::Without<DeadTag>{}).Entities()) {
      const std::shared_ptr<CharacterRef> ref = world.FindManaged<CharacterRef>(unit);
      ASSERT_TRUE(ref && ref->Get()) << "every live unit is drawn";
      // Characters glide towards their records, so a small gap is normal and only more than 1 unit
      // counts as lagging.
      const float gap = eng::Vector3::Distance(ref->Get()->GetTransform().Position(), world.Get<ParameterComponent>(unit).WorldPosition());
      if (gap > 1.0f) ++lagging;
    }
  }
  ASSERT_FALSE(shown.Failed());
  EXPECT_EQ(shown.hashes, plain.hashes) << "the presentation changes nothing the rules decide";
  EXPECT_GT(deaths, 0);
  EXPECT_GT(mostEffects, 0u) << "areas were shown";
  EXPECT_EQ(lagging, 0) << "characters keep up with their units";
  EXPECT_FALSE(characterPool->Pools().empty());

  shown.Shutdown();
  plain.Shutdown();
}

}  // namespace
}  // namespace presentation_test
