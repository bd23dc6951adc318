/*
 * Exercises the canvas that keeps hit-point bars for units: which template a unit gets, what the
 * gauge and text show, the flash on a hit, colours by owner, and the reuse of idle bars. A test
 * writes a unit's components into the world, raises unitSpawned and then finds the bar by its
 * target entity. Later changes go through a copy of the unit's record that is written back,
 * followed by harness steps or by an event raised by hand. Context, harness, world and events come
 * from PresentationTest, so its SetUp has to run before anything here.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../PresentationFixture.h"
#include "battle/presentation/CharacterUnitViews.h"
#include "battle/presentation/hpbars/HpBar.h"
#include "battle/presentation/hpbars/HpBarCanvas.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/UnitTags.h"
#include "foundation/events/BattleEventData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace presentation_test {
namespace {

// A practice battle (the local user is player 0 on Red, against player 1 on Blue) with a bar canvas; the test plays the
// simulation's part by writing unit records and raising its events.
class HpBarCanvasTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    // The battle is bound before the canvas gets its context, so a local player and teams exist by
    // the time bars are coloured.
    GetBattle().Bind(MakeBattleInfo("Practice", 1, true));
    eng::GameObject& object = eng::GameObject::Create("HpBarCanvas");
    canvas = &object.AddComponent<HpBarCanvas>();
    canvas->SetContext(context.get());
    harness->Step();
  }

  // Takes the first hero card of the role, so the tests depend on no card number. With no match it
  // records a failure, lets the test go on and returns 0.
  int CardOfRole(HeroRoleType role) const {
    for (const CardData& card : balance->cards) {
      if (card.category == CardCategory::Hero && card.hero.role == role) return card.type;
    }
    ADD_FAILURE() << "no hero card of role " << static_cast<int>(role);
    return 0;
  }

  // The event is raised last, so that its handlers find the character, the tag and the record
  // already on the entity. Hit points start full at 200, the base of the gauge fractions below:
  // 120 left reads as 0.6.
  ecs::Entity Spawn(int cardType, bool summoned = false, int playerNo = 0, TeamType team = TeamType::Red) {
    ecs::World& world = World();
    const ecs::Entity entity = world.CreateEntity();
    CharacterUnitViews().AttachCharacter(world, entity, cardType);
    world.Add(entity, HeroTag{});
    ParameterComponent unit;
    unit.owner = entity;
    unit.unitType = UnitType::Hero;
    unit.type = cardType;
    unit.level = 7;
    unit.playerNo = playerNo;
    unit.team = team;
    unit.hp = unit.maxHp = 200;
    unit.summoned = summoned;
    world.Add(entity, unit);
    Events().unitSpawned.Raise({entity});
    return entity;
  }

  // The callback edits a copy, and nothing reaches the world until Set writes the whole record
  // back.
  void Change(ecs::Entity entity, const std::function<void(ParameterComponent&)>& change) {
    ParameterComponent unit = World().Get<ParameterComponent>(entity);
    change(unit);
    World().Set(entity, unit);
  }

  // Looks through the bars in use only, so null means that the unit never got a bar or that its
  // bar has gone back.
  HpBar* BarOf(ecs::Entity entity) const {
    for (HpBar* bar : canvas->Bars()) {
      if (bar->Target() == entity) return bar;
    }
    return nullptr;
  }

  // Raises the event without lowering the hit points in the record, so a flash can be tested apart
  // from any gauge change.
  void Hit(ecs::Entity target, int amt = 10) {
    DamagedEventData hit;
    hit.target = target;
    hit.amt = amt;
    Events().damaged.Raise(hit);
  }

  static eng::Color Rgb(const Rgba& c) { return {c.r, c.g, c.b, c.a}; }

  HpBarCanvas* canvas = nullptr;
};

TEST_F(HpBarCanvasTest, TheBarsSizeFollowsTheUnitsRoleAndSummoning) {
  struct Case {
    HeroRoleType role;
    bool summoned;
    std::string_view templateName;
  };
  // Summoning outranks the role: the first and last rows are both Tankers, yet the summoned one
  // gets the small bar and the other the large one.
  const Case cases[] = {
      {HeroRoleType::Tanker, true, HpBarCanvas::SmallTemplateName},
      {HeroRoleType::Speeder, false, HpBarCanvas::SmallTemplateName},
      {HeroRoleType::Ranger, false, HpBarCanvas::MediumTemplateName},
      {HeroRoleType::Warrior, false, HpBarCanvas::MediumTemplateName},
      {HeroRoleType::Tanker, false, HpBarCanvas::LargeTemplateName},
  };
  for (const Case& c : cases) {
    const ecs::Entity unit = Spawn(CardOfRole(c.role), c.summoned);
    HpBar* bar = BarOf(unit);
    ASSERT_NE(bar, nullptr) << static_cast<int>(c.role);
    EXPECT_EQ(bar->GetGameObject().Name(), c.templateName) << static_cast<int>(c.role) << " summoned " << c.summoned;
    EXPECT_EQ(bar->levelText.Get()->GetText(), "7");
  }
}

TEST_F(HpBarCanvasTest, NexusesUnitsWithoutACardAndUnitsWithoutACharacterGetNoBar) {
  const ecs::Entity unknown = Spawn(987654);
  ecs::World& world = World();
  const ecs::Entity nexus = world.CreateEntity();
  CharacterUnitViews().AttachCharacter(world, nexus, CardOfRole(HeroRoleType::Warrior));
  world.Add(nexus, NexusTag{});
  ParameterComponent record;
  record.type = CardOfRole(HeroRoleType::Warrior);
  world.Add(nexus, record);
  // This entity has a character and a valid card type, so the NexusTag alone must keep it from
  // getting a bar.
  Events().unitSpawned.Raise({nexus});
  // The reverse case: the record names a real card, but no character was attached to the entity.
  const ecs::Entity bare = world.CreateEntity();
  world.Add(bare, record);
  Events().unitSpawned.Raise({bare});

  EXPECT_EQ(BarOf(unknown), nullptr);
  EXPECT_TRUE(canvas->Bars().empty());
}

TEST_F(HpBarCanvasTest, TheGaugeShowsTheShieldWhileItLastsAndTheTextTheHitPointsWithTheSelfDestructionCountdown) {
  const ecs::Entity unit = Spawn(CardOfRole(HeroRoleType::Warrior));
  Change(unit, [](ParameterComponent& p) {
    // While a shield is up the gauge shows the shield over the maximum, 50 / 200 = 0.25, and the
    // text keeps to the hit points, 120.
    p.hp = 120;
    p.shield = 50;
  });
  harness->StepSeconds(1.0);
  HpBar& bar = *BarOf(unit);
  EXPECT_NEAR(bar.hpGaugeFg.Get()->FillAmount(), 0.25f, 0.01f);
  EXPECT_EQ(bar.hpText.Get()->GetText(), "120");

  const int tickPerSecond = balance->common.tickPerSecond;
  Change(unit, [&](ParameterComponent& p) {
    p.shield = 0;
    // Three seconds ahead of the current tick. The test never moves the battle's tick, so the
    // countdown still reads 3 after a second of frames, and with the shield gone the gauge shows
    // 120 / 200 = 0.6.
    p.selfDestroyTick = GetBattle().Tick() + 3 * tickPerSecond;
  });
  harness->StepSeconds(1.0);
  EXPECT_NEAR(bar.hpGaugeFg.Get()->FillAmount(), 0.6f, 0.01f);
  EXPECT_EQ(bar.hpText.Get()->GetText(), "120 (3)");

  Change(unit, [&](ParameterComponent& p) { p.selfDestroyTick = GetBattle().Tick(); });
  harness->Step();
  EXPECT_EQ(bar.hpText.Get()->GetText(), "120") << "no countdown once the tick is reached";
}

TEST_F(HpBarCanvasTest, ASecondHitRestartsTheFlashWhichEndsOnTheFillColour) {
  const ecs::Entity unit = Spawn(CardOfRole(HeroRoleType::Warrior));
  harness->Step();
  HpBar& bar = *BarOf(unit);
  const eng::Color fill = Rgb(bar.ColorSet().hpFg);
  // A tween id of 0 stands for no running flash.
  Hit(unit, 0);
  EXPECT_EQ(bar.TweenId(), 0) << "no damage, no flash";

  Hit(unit);
  const int first = bar.TweenId();
  EXPECT_GT(first, 0);
  // Short enough to leave the first flash running, so the second hit must end it and put the fill
  // colour back; otherwise the new flash would start from a colour in mid-change.
  harness->StepSeconds(0.15);
  Hit(unit);
  EXPECT_NE(bar.TweenId(), first);
  EXPECT_EQ(bar.hpGaugeFg.Get()->GetColor(), fill) << "the new flash starts from the fill colour";
  harness->StepSeconds(0.5);
  EXPECT_EQ(bar.TweenId(), 0);
  const eng::Color end = bar.hpGaugeFg.Get()->GetColor();
  EXPECT_NEAR(end.r, fill.r, 1e-4f);
  EXPECT_NEAR(end.g, fill.g, 1e-4f);
  EXPECT_NEAR(end.b, fill.b, 1e-4f);
}

TEST_F(HpBarCanvasTest, BarsAreColouredByOwnerAndRecolouredOnControlOrTeamChange) {
  ecs::World& world = World();
  const int warrior = CardOfRole(HeroRoleType::Warrior);
  const ecs::Entity mine = Spawn(warrior, false, 0, TeamType::Red);
  const ecs::Entity theirs = Spawn(warrior, false, 1, TeamType::Blue);
  ASSERT_EQ(GetBattle().ControlPlayerNo(), 0);
  const HpBarColorPalette& palette = *BarOf(mine)->colorPalette;
  // Guards the comparisons below, which would prove nothing if both owners had the same colour.
  ASSERT_NE(palette.MyColor().hpFg, palette.OpponentColor().hpFg);
  EXPECT_EQ(BarOf(mine)->hpGaugeFg.Get()->GetColor(), Rgb(palette.MyColor().hpFg));
  EXPECT_EQ(BarOf(theirs)->hpGaugeFg.Get()->GetColor(), Rgb(palette.OpponentColor().hpFg));

  // The state is written before the event, so a handler that reads it already finds player 1 in
  // control.
  GetBattle().SetControlPlayerNo(1);
  Events().controlPlayerChanged.Raise(1);
  EXPECT_EQ(BarOf(mine)->ColorSet().hpFg, palette.OpponentColor().hpFg);
  EXPECT_EQ(BarOf(theirs)->ColorSet().hpFg, palette.MyColor().hpFg);

  // The unit still belongs to player 0 while player 1 of Blue is in control: same team, other
  // owner, hence the friend colour.
  Change(mine, [](ParameterComponent& p) { p.team = TeamType::Blue; });
  Events().unitTeamChanged.Raise({mine});
  EXPECT_EQ(BarOf(mine)->ColorSet().hpFg, palette.FriendColor().hpFg) << "player 0's unit tempted to player 1's team";
  (void)world;
}

TEST_F(HpBarCanvasTest, ADeadUnitsBarGoesBackAndServesTheNextUnitRefreshedOncePerFrame) {
  const int warrior = CardOfRole(HeroRoleType::Warrior);
  const ecs::Entity first = Spawn(warrior);
  HpBar* bar = BarOf(first);
  // Starts a flash that is still running when the unit dies, so the check after the reuse shows
  // that it was ended.
  Hit(first);
  Events().unitDied.Raise({first});
  EXPECT_TRUE(canvas->Bars().empty());
  EXPECT_FALSE(bar->GetGameObject().ActiveSelf());
  EXPECT_EQ(canvas->IdleCount(HpBarCanvas::MediumTemplateName), 1u);

  const ecs::Entity second = Spawn(warrior);
  EXPECT_EQ(BarOf(second), bar) << "the idle bar is reused";
  EXPECT_EQ(bar->TweenId(), 0) << "the old unit's flash ends";
  EXPECT_EQ(canvas->Bars().size(), 1u);
  Hit(first);
  EXPECT_EQ(bar->TweenId(), 0) << "the old unit's hits reach it no more";

  // The reuse above emptied the idle list, so a count of 1 means that this event put a bar back.
  Events().unitTransformed.Raise({second});
  EXPECT_EQ(canvas->IdleCount(HpBarCanvas::MediumTemplateName), 1u);
}

TEST_F(HpBarCanvasTest, AViewChangeDestroysEveryBarIdleOrInUse) {
  const int warrior = CardOfRole(HeroRoleType::Warrior);
  Spawn(warrior);
  // The second unit spawns while the first still holds its bar, so it needs one of its own. Its
  // death leaves one bar in use and one idle, both children of the canvas.
  Events().unitDied.Raise({Spawn(warrior)});
  ASSERT_EQ(canvas->GetTransform().ChildCount(), 2u);
  Events().viewChanged.Raise({ViewType::Battle, ViewType::Main, 0.0f});
  harness->Step();
  EXPECT_EQ(canvas->GetTransform().ChildCount(), 0u);
  EXPECT_TRUE(canvas->Bars().empty());
  EXPECT_EQ(canvas->IdleCount(HpBarCanvas::MediumTemplateName), 0u);
}

}  // namespace
}  // namespace presentation_test
