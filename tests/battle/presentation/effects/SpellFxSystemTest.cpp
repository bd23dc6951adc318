/*
 * Plays cards and starts spells by hand and checks what SpellFxSystem shows for them. A spell's
 * bodies are SpellFxComponent entities that appear inside Raise and move with frame time, while
 * marks and explosions are requests that need a tick to become visible. The tests therefore step
 * whole frames to follow a flight and run ticks just where something has to reach the screen. Two
 * nexuses and two players give the positions and directions from which targets are worked out.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EffectsFixture.h"
#include "battle/presentation/effects/SpellFxSystem.h"
#include "battle/simulation/components/PlayerComponent.h"
#include "battle/simulation/components/SpellComponent.h"
#include "battle/simulation/components/SpellFxComponent.h"
#include "foundation/BattleCard.h"
#include "platform/anim/Tweens.h"
#include "platform/gfx/Camera.h"

namespace presentation_test {
namespace {

constexpr int kMeteor = 5001;
constexpr int kThunder = 5002;
constexpr int kTornado = 5003;
constexpr int kRecovery = 5004;
constexpr int kHero = kSwordsman;
// Stack 1 of every spell reaches 1,500 simulation units (three steps), stack 2 300 (under one).
constexpr int kFarStack = 0;
// Both constants are zero-based positions in the list built by SetUp: 0 is the record with 1500, 1
// the one with 300.
constexpr int kShortStack = 1;
// An exact binary fraction, so that frame times add up without rounding.
constexpr double kFrame = 0.0625;

class SpellFxSystemTest : public EffectsTest {
 protected:
  void SetUp() override {
    // Replaces EffectsTest::SetUp instead of calling it, because the engine has to start with the
    // changed balance. Prepare must follow by hand, since it needs the running engine.
    StartEngine(battle_harness::ModifiedBalance([](BalanceData& data) {
      std::vector<CardData> cards = data.cards.Items();
      for (CardData& card : cards) {
        if (card.category != CardCategory::Spell) continue;
        SpellStackData far{0, 1, 1500};
        SpellStackData near{0, 2, 300};
        card.spell.stacks = SharedList<SpellStackData>({far, near});
      }
      data.cards = SharedList<CardData>(std::move(cards));
    }));
    Prepare();
    // Set before any test steps a frame, as the frame counts in the tests depend on this length.
    harness->SetFrameSeconds(kFrame);
    World().AddSystem<SpellFxSystem>(ecs::UpdateGroup::Normal, *context);
    leftNexus = MakeUnit({-10.0f, 0.0f, 0.0f}, UnitType::Nexus, SideType::Left);
    rightNexus = MakeUnit({10.0f, 0.0f, 0.0f}, UnitType::Nexus, SideType::Right);
    AddPlayer(0, TeamType::Red, SideType::Left);
    AddPlayer(1, TeamType::Blue, SideType::Right);
    // Player 0 on the left becomes the local player, so player 1's cards count as the opponent's.
    GetBattle().SetControlPlayerNo(0);
    for (SpellAction action : {SpellAction::Meteor, SpellAction::Thunder, SpellAction::Tornado, SpellAction::Recovery}) {
      // Without extra spawns a spell has one body per step, which lets the tests compare the two
      // numbers. The test of extra bodies puts its own back.
      EditSpell(action, [](SpellFxData& fx) { fx.extraSpawns = {}; });
    }
  }

  void AddPlayer(int playerNo, TeamType team, SideType side) {
    const ecs::Entity entity = World().CreateEntity();
    PlayerComponent player;
    player.entity = entity;
    player.playerNo = playerNo;
    player.team = team;
    player.side = side;
    World().Add(entity, player);
  }

  // The list is copied, changed and put back whole. Spells started afterwards use the new values.
  void EditSpell(SpellAction action, const std::function<void(SpellFxData&)>& edit) {
    std::vector<SpellFxData> spells = Table().spells.Items();
    for (SpellFxData& spell : spells) {
      if (spell.action == action) edit(spell);
    }
    Table().spells = SharedList<SpellFxData>(std::move(spells));
  }

  ecs::Entity StartSpell(int type, int stack, int playerNo, int startTick = 100, int hitTick = 130) {
    const ecs::Entity entity = World().CreateEntity();
    // The component must be in place before the event, which carries nothing but the entity. The
    // two ticks set the flight time of a meteor; a thunder takes its duration from the table.
    World().Add(entity, SpellComponent{1, type, stack, playerNo, startTick, hitTick});
    Events().spellStarted.Raise({entity});
    return entity;
  }

  std::vector<ecs::Entity> Bodies() {
    const ecs::Snapshot bodies = World().CreateQuery(ecs::With<SpellFxComponent>{}).Entities();
    return {bodies.begin(), bodies.end()};
  }
  SpellFxComponent Body(std::size_t index) { return World().Get<SpellFxComponent>(Bodies().at(index)); }
  eng::Vector3 BodyAt(std::size_t index) { return Wrapper(Bodies().at(index))->GetTransform().Position(); }
  // Marks and explosions share one list of requests, so they are told apart by template name. The
  // positions keep the order of the query.
  std::vector<eng::Vector3> RequestPositions(const std::string& templ) {
    std::vector<eng::Vector3> positions;
    for (std::size_t i = 0; i < Requests().size(); ++i) {
      if (RequestAt(i).templateName == templ) positions.push_back(RequestAt(i).position);
    }
    return positions;
  }
  SpellFxData Fx(SpellAction action) { return Table().Find(action); }
  eng::Vector3 NexusAt(ecs::Entity nexus) { return World().Get<ParameterComponent>(nexus).WorldPosition(); }
  // Whole frames for `seconds`.
  void StepFor(double seconds) { harness->Step(static_cast<int>(seconds / kFrame + 0.5)); }

  ecs::Entity leftNexus;
  ecs::Entity rightNexus;
};

TEST_F(SpellFxSystemTest, TheLocalPlayersSpellCardMarksEveryWholeStepOfItsReach) {
  const std::string use = Fx(SpellAction::Thunder).use.Name();
  const eng::Vector3 nexus = NexusAt(leftNexus);
  struct Case {
    const char* name;
    BattleCard card;
    std::vector<eng::Vector3> expected;
  };
  // The first mark lies 4 world units from the nexus and the next ones 5 further each. With the
  // left nexus at x = -10 they are at -6, -1 and 4. A reach under one step marks nothing here,
  // unlike the start of a spell, which has at least one step.
  const std::vector<Case> cases = {
      {"a reach of three steps", {0, 1, kThunder, 1, kFarStack}, {nexus + eng::Vector3(4.0f, 0.0f, 0.0f),
                                                                  nexus + eng::Vector3(9.0f, 0.0f, 0.0f),
                                                                  nexus + eng::Vector3(14.0f, 0.0f, 0.0f)}},
      {"a reach under one step", {0, 2, kThunder, 1, kShortStack}, {}},
      {"a stack without a record", {0, 3, kThunder, 1, 7}, {}},
      {"the opponent's card", {1, 4, kThunder, 1, kFarStack}, {}},
      {"a hero card", {0, 5, kHero, 1, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Events().cardUsed.Raise(c.card);
    EXPECT_EQ(RequestPositions(use), c.expected);
    for (std::size_t i = 0; i < Requests().size(); ++i) {
      const FxSpawnerComponent mark = RequestAt(i);
      EXPECT_EQ(mark.keepTime, context->TimeToTick(5.0f));
      EXPECT_EQ(mark.spawnTick, 0);
      EXPECT_FALSE(mark.inverse);
      // The mark has no target to follow, so it stays where the card put it.
      EXPECT_TRUE(mark.target.expired());
    }
    ClearShown();
  }
}

TEST_F(SpellFxSystemTest, ASpellStartShowsABodyAndAWarningMarkPerStepTowardsTheEnemy) {
  struct Case {
    const char* name;
    int stack;
    int playerNo;
    std::vector<float> offsets;  // from the caster's nexus along x
  };
  // The right side counts the same distances the other way: from x = 10 to 6, 1 and -4.
  const std::vector<Case> cases = {
      {"three steps from the left", kFarStack, 0, {4.0f, 9.0f, 14.0f}},
      {"three steps from the right", kFarStack, 1, {-4.0f, -9.0f, -14.0f}},
      {"at least one step", kShortStack, 0, {4.0f}},
  };
  const SpellFxData fx = Fx(SpellAction::Thunder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SideType side = c.playerNo == 0 ? SideType::Left : SideType::Right;
    const eng::Vector3 nexus = NexusAt(side == SideType::Left ? leftNexus : rightNexus);
    StartSpell(kThunder, c.stack, c.playerNo);
    ASSERT_EQ(Bodies().size(), c.offsets.size());
    std::vector<eng::Vector3> targets;
    for (std::size_t i = 0; i < c.offsets.size(); ++i) {
      targets.push_back(nexus + eng::Vector3(c.offsets[i], 0.0f, 0.0f));
      EXPECT_EQ(Body(i).targetPos, targets.back());
      EXPECT_EQ(Body(i).startPos, targets.back()) << "a thunder stands at its spot";
      EXPECT_EQ(Body(i).duration, fx.duration);
      EXPECT_EQ(BodyAt(i), targets.back());
      EXPECT_EQ(Wrapper(Bodies().at(i))->Name(), fx.main.Name());
    }
    EXPECT_EQ(RequestPositions(fx.GetWarningMark(side).Name()), targets);
    // Bodies carry no FxComponent, so ClearShown passes them by and they must be returned here
    // before the next case counts its own.
    for (ecs::Entity body : Bodies()) TemplatePool::Return(Wrapper(body));
    ClearShown();
  }
}

TEST_F(SpellFxSystemTest, ABodyGoesBackWhenItsFlightTimeIsOverAndExplodesAtItsTarget) {
  const SpellFxData fx = Fx(SpellAction::Thunder);
  ASSERT_GT(fx.duration, 0.0f);
  StartSpell(kThunder, kShortStack, 0);
  ClearShown();  // the warning mark
  const eng::Handle<eng::GameObject> wrapper(Wrapper(Bodies().front()));
  // Read now, because the body's entity no longer exists when the explosion is checked.
  const eng::Vector3 target = Body(0).targetPos;
  // Stops about one frame short of the landing. For a duration of 2 s that is 31 frames, or 1.9375
  // s, and the two further frames reach 2.0625 s, which leaves room for a duration that is no
  // whole number of frames.
  StepFor(fx.duration - kFrame);
  ASSERT_EQ(Bodies().size(), 1u);
  EXPECT_TRUE(Requests().empty());
  harness->Step(2);
  EXPECT_TRUE(Bodies().empty());
  EXPECT_FALSE(wrapper);
  EXPECT_EQ(templatePool->IdleCount(fx.main.Name()), 1u);
  ASSERT_EQ(RequestPositions(fx.explosion.Name()), std::vector<eng::Vector3>{target});
  EXPECT_EQ(RequestAt(0).keepTime, context->TimeToTick(2.0f));
}

// The far reach still gives three bodies, but the steps do not spread them: all stay with the
// nexus of player 1, on the right.
TEST_F(SpellFxSystemTest, ARecoveryPutsAllItsBodiesOnTheCastersOwnNexus) {
  StartSpell(kRecovery, kFarStack, 1);
  ASSERT_EQ(Bodies().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(Body(i).targetPos, NexusAt(rightNexus));
}

TEST_F(SpellFxSystemTest, AMeteorFallsFromBehindItsTeamsNexusForItsTicksAndShakesTheCamera) {
  eng::GameObject& cameraObject = eng::GameObject::Create("Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.AddComponent<eng::Camera>();
  const eng::Vector3 nexus = NexusAt(leftNexus);
  StartSpell(kMeteor, kShortStack, 0, 100, 130);  // 30 ticks: 1.5 s at 20 ticks a second
  // The expected 1.5 s holds at this rate alone: (130 - 100) / 20.
  ASSERT_EQ(context->Balance().TickPerSecond(), 20);
  ASSERT_EQ(Bodies().size(), 1u);
  const eng::Vector3 start = nexus + eng::Vector3(-5.0f, 10.0f, 0.0f);
  const eng::Vector3 target = nexus + eng::Vector3(4.0f, 0.0f, 0.0f);
  EXPECT_EQ(Body(0).startPos, start);
  EXPECT_EQ(Body(0).duration, 1.5f);
  EXPECT_EQ(BodyAt(0), start);

  // Halfway, after 12 of 24 frames. The path is straight, from (-15, 10) to (-6, 0), so the body
  // is near (-10.5, 5).
  StepFor(0.75);
  EXPECT_NEAR(eng::Vector3::Distance(BodyAt(0), eng::Vector3::Lerp(start, target, 0.5f)), 0.0f, 1e-4f);
  EXPECT_FALSE(eng::Tweens::IsTweening(cameraObject.GetTransform()));
  // Ends on exactly 1.5 s, with no spare frame. This works because the frame time adds up without
  // rounding.
  StepFor(0.75);
  EXPECT_TRUE(Bodies().empty());
  EXPECT_TRUE(eng::Tweens::IsTweening(cameraObject.GetTransform())) << "the landing shakes the camera";
  StepFor(0.25);
  EXPECT_EQ(cameraObject.GetTransform().Position(), eng::Vector3::zero) << "and the camera comes back to rest";
}

TEST_F(SpellFxSystemTest, AMeteorOfTheRightSideAndAMeteorWithoutTicksTakeTheirDefaults) {
  // Equal start and hit ticks leave no flight time, which would otherwise mean a landing at once.
  // The start point is mirrored for the right side: 5 units further out at x = 15.
  StartSpell(kMeteor, kShortStack, 1, 100, 100);
  ASSERT_EQ(Bodies().size(), 1u);
  EXPECT_EQ(Body(0).startPos, NexusAt(rightNexus) + eng::Vector3(5.0f, 10.0f, 0.0f));
  EXPECT_EQ(Body(0).duration, 5.0f) << "no flight time becomes five seconds";
}

TEST_F(SpellFxSystemTest, ExtraBodiesStartLaterAndMoveTowardsTheirOwnTarget) {
  EditSpell(SpellAction::Tornado, [](SpellFxData& fx) {
    // The extra aims 2 units beyond the main target, waits 0.5 s and moves 0.5 units a second. In
    // its 2 s of flight it covers 1 unit, half of the way.
    fx.extraSpawns = {SpellFxData::ExtraSpawn{{2.0f, 0.0f, 0.0f}, 0.5f, 0.5f}};
  });
  const SpellFxData fx = Fx(SpellAction::Tornado);
  // The frame counts below are worked out for this duration and would be wrong for another.
  ASSERT_EQ(fx.duration, 2.0f);
  StartSpell(kTornado, kShortStack, 0);
  ASSERT_EQ(Bodies().size(), 2u);
  const eng::Vector3 target = Body(0).targetPos;
  const SpellFxComponent extra = Body(1);
  EXPECT_EQ(extra.startPos, target) << "a tornado's extra starts where its main body does";
  EXPECT_EQ(extra.targetPos, target + eng::Vector3(2.0f, 0.0f, 0.0f));
  EXPECT_EQ(extra.duration, 2.0f);
  EXPECT_EQ(RequestPositions(fx.GetWarningMark(SideType::Left).Name()).size(), 1u) << "one mark per step";
  ClearShown();

  // Seven frames, one less than the delay. The eighth completes the delay and already counts as
  // flight, so the 16 frames that follow move the body 16 * 0.0625 * 0.5 = 0.5 units.
  StepFor(0.5 - kFrame);
  EXPECT_EQ(BodyAt(1), target) << "waits out its delay";
  harness->Step(16);  // 1 s of flight
  EXPECT_NEAR(eng::Vector3::Distance(BodyAt(1), target + eng::Vector3(0.5f, 0.0f, 0.0f)), 0.0f, 1e-4f);
  // Frame 32, or 2 s, when the main body lands. The extra began its 32 frames after frame 7 and so
  // ends at frame 39: still there after six more frames, gone after the seventh.
  harness->Step(9);
  ASSERT_EQ(Bodies().size(), 1u) << "the main body landed; the extra flies its full time";
  EXPECT_EQ(RequestPositions(fx.explosion.Name()), std::vector<eng::Vector3>{target});
  harness->Step(6);
  ASSERT_EQ(Bodies().size(), 1u);
  harness->Step();
  EXPECT_TRUE(Bodies().empty());
  EXPECT_EQ(RequestPositions(fx.explosion.Name()),
            (std::vector<eng::Vector3>{target, target + eng::Vector3(2.0f, 0.0f, 0.0f)}))
      << "short of its target, it still explodes there";
}

TEST_F(SpellFxSystemTest, TheOpponentsSpellShowsItsBodiesMarksAndExplosionsOnScreen) {
  Events().cardUsed.Raise({1, 1, kThunder, 1, kShortStack});
  EXPECT_TRUE(Requests().empty());
  StartSpell(kThunder, kShortStack, 1);
  // The requests wait for a tick. The body is on screen already but is not in ShownNames, which
  // lists FxComponent entities.
  RunTick(1);
  EXPECT_EQ(ShownNames(), std::vector<std::string>{Fx(SpellAction::Thunder).GetWarningMark(SideType::Right).Name()});
  StepFor(Fx(SpellAction::Thunder).duration + kFrame);
  RunTick(2);
  // The warning mark may still be showing, so the newest name is the one to check.
  EXPECT_EQ(ShownNames().back(), Fx(SpellAction::Thunder).explosion.Name());
}

TEST_F(SpellFxSystemTest, WithoutAMainBodyOrASpellNothingShows) {
  EditSpell(SpellAction::Thunder, [](SpellFxData& fx) { fx.main = TemplateRef(); });
  StartSpell(kThunder, kFarStack, 0);
  EXPECT_TRUE(Bodies().empty());
  EXPECT_TRUE(Requests().empty()) << "not even warning marks";

  const ecs::Entity spell = StartSpell(kTornado, kFarStack, 0);
  // The valid start above left bodies and marks behind. Both are cleared so that the final checks
  // see just the two starts that must fail.
  ClearShown();
  for (ecs::Entity body : Bodies()) TemplatePool::Return(Wrapper(body));
  World().DestroyEntity(spell);
  Events().spellStarted.Raise({spell});
  StartSpell(kTornado, kFarStack, 5);  // no such player
  EXPECT_TRUE(Bodies().empty());
  EXPECT_TRUE(Requests().empty());
}

}  // namespace
}  // namespace presentation_test
