/*
 * Checks the floating texts that damage, healing, status and immunity events put over a unit: the
 * style and words of each, how a text follows its unit, fades and returns to the pool, and which
 * way it drifts. A test makes a unit with a character, raises an event on the bus and reads the
 * active texts under the canvas at once, then steps time until they are gone. The canvas and the
 * pool are separate objects, and once the pool is gone no text appears.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../PresentationFixture.h"
#include "battle/presentation/CharacterUnitViews.h"
#include "battle/presentation/hpbars/BattleText.h"
#include "battle/presentation/hpbars/BattleTextCanvas.h"
#include "battle/presentation/hpbars/BattleTextPool.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "foundation/events/BattleEventData.h"
#include "foundation/localization/LocalizationUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace presentation_test {
namespace {

constexpr int kSwordsman = 1001;

using Shown = std::vector<std::pair<BattleTextType, std::string>>;

// A text canvas and a text pool over units with characters; the test raises the battle's events.
class BattleTextCanvasTest : public PresentationTest {
 protected:
  void SetUp() override {
    // The base fixture has to run first, since the lines below use its battle, context and
    // harness.
    PresentationTest::SetUp();
    GetBattle().Bind(MakeBattleInfo("Practice", 1, true));
    eng::GameObject& object = eng::GameObject::Create("BattleTextCanvas");
    canvas = &object.AddComponent<BattleTextCanvas>();
    canvas->SetContext(context.get());
    pool = &eng::GameObject::Create("BattleTextPool").AddComponent<BattleTextPool>();
    // Both objects get one frame before a test raises its first event.
    harness->Step();
  }

  ecs::Entity MakeUnit(SideType side, eng::Vector3 position = {}) {
    ecs::World& world = World();
    const ecs::Entity entity = world.CreateEntity();
    // Attached before the position is set, because the last step reaches the character through the
    // entity's CharacterRef.
    CharacterUnitViews().AttachCharacter(world, entity, kSwordsman);
    ParameterComponent unit;
    unit.owner = entity;
    unit.type = kSwordsman;
    unit.side = side;
    world.Add(entity, unit);
    // The place is set on the character's transform, which is what a text follows.
    world.GetManaged<CharacterRef>(entity)->Get()->GetTransform().SetPosition(position);
    return entity;
  }

  std::vector<BattleText*> Texts() const {
    std::vector<BattleText*> texts;
    eng::Transform& t = canvas->GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) {
      // Children without a BattleText and switched-off ones are passed over, so a text that has
      // gone back to the pool is not listed.
      BattleText* text = t.GetChild(i).GetGameObject().GetComponent<BattleText>();
      if (text != nullptr && text->GetGameObject().ActiveSelf()) texts.push_back(text);
    }
    return texts;
  }

  // What the showing texts say, by the style each shows.
  Shown ShownTexts() const {
    Shown shown;
    for (BattleText* text : Texts()) {
      // A text holds several styles and shows one by switching on its root. Two active roots would
      // give two entries and fail the comparison.
      for (const BattleText::Data& data : text->datas) {
        if (data.root.Get()->ActiveSelf()) shown.emplace_back(data.type, data.text.Get()->GetText());
      }
    }
    return shown;
  }

  // A skill of 0 makes a plain hit; the cases below use 1 for a hit by a skill.
  static DamagedEventData Damage(ecs::Entity target, int amt, int skill, bool evade, bool block) {
    DamagedEventData hit;
    hit.target = target;
    hit.amt = amt;
    hit.skill = skill;
    hit.isEvade = evade;
    hit.isBlock = block;
    return hit;
  }

  BattleTextCanvas* canvas = nullptr;
  BattleTextPool* pool = nullptr;
};

TEST_F(BattleTextCanvasTest, EachEventShowsItsKindOfText) {
  const std::string evade = LocalizationUtils::Format("BATTLE_TEXT_EVADE");
  const std::string block = LocalizationUtils::Format("BATTLE_TEXT_BLOCK");
  // A result equal to the key would mean that no translation was found, and the evade cases would
  // then compare one key with another.
  ASSERT_NE(evade, "BATTLE_TEXT_EVADE");
  struct Case {
    const char* name;
    std::function<void(EventBus&, ecs::Entity)> raise;
    Shown expected;
  };
  // The amount decides first: the skill hit is flagged as evaded too, but with 42 dealt it shows
  // the number. The words for evade and block come up when 0 is dealt, as two separate texts if
  // both flags are set, and with neither flag nothing shows.
  const Case cases[] = {
      {"hit", [](EventBus& bus, ecs::Entity e) { bus.damaged.Raise(Damage(e, 42, 0, false, false)); },
       {{BattleTextType::Damage, "42"}}},
      {"skill hit", [](EventBus& bus, ecs::Entity e) { bus.damaged.Raise(Damage(e, 42, 1, true, false)); },
       {{BattleTextType::SkillDamage, "42"}}},
      {"evaded", [](EventBus& bus, ecs::Entity e) { bus.damaged.Raise(Damage(e, 0, 0, true, false)); },
       {{BattleTextType::Buff, evade}}},
      {"evaded and blocked", [](EventBus& bus, ecs::Entity e) { bus.damaged.Raise(Damage(e, 0, 0, true, true)); },
       {{BattleTextType::Buff, evade}, {BattleTextType::Buff, block}}},
      {"nothing dealt", [](EventBus& bus, ecs::Entity e) { bus.damaged.Raise(Damage(e, 0, 0, false, false)); }, {}},
      {"healed", [](EventBus& bus, ecs::Entity e) { bus.healed.Raise({{}, e, 15, 100}); },
       {{BattleTextType::Heal, "15"}}},
      {"debuff",
       [](EventBus& bus, ecs::Entity e) {
         StatusEffectEventData added{e, {}};
         added.data.type = StatusEffectType::Stun;
         bus.statusEffectAdded.Raise(added);
       },
       {{BattleTextType::Debuff, LocalizationUtils::MakeStatusEffect(StatusEffectType::Stun)}}},
      {"buff",
       [](EventBus& bus, ecs::Entity e) {
         StatusEffectEventData added{e, {}};
         added.data.type = StatusEffectType::Stealth;
         bus.statusEffectAdded.Raise(added);
       },
       {{BattleTextType::Buff, LocalizationUtils::MakeStatusEffect(StatusEffectType::Stealth)}}},
      {"immune", [](EventBus& bus, ecs::Entity e) { bus.immuned.Raise({e}); },
       {{BattleTextType::Immune, LocalizationUtils::Format("BATTLE_TEXT_IMMUNE")}}},
  };
  for (const Case& c : cases) {
    // Each case has its own unit and ends with 3 s of waiting, so no text of one case is counted
    // in the next.
    const ecs::Entity unit = MakeUnit(SideType::Left);
    c.raise(Events(), unit);
    EXPECT_EQ(ShownTexts(), c.expected) << c.name;
    harness->StepSeconds(3.0);
    EXPECT_TRUE(Texts().empty()) << c.name << ": every text goes back to the pool";
  }
}

TEST_F(BattleTextCanvasTest, ATextFollowsItsUnitFadesAndReturnsToThePool) {
  const ecs::Entity unit = MakeUnit(SideType::Left, {1.0f, 0.0f, 0.0f});
  Events().damaged.Raise(Damage(unit, 5, 0, false, false));
  ASSERT_EQ(Texts().size(), 1u);
  BattleText* text = Texts().front();
  // Copied now, because the timings are still needed after the text has gone back to the pool.
  const BattleTextSetting setting = text->Setting();
  ASSERT_GT(setting.lifetime, 0.0f);

  World().GetManaged<CharacterRef>(unit)->Get()->GetTransform().SetPosition({3.0f, 1.0f, 0.0f});
  harness->Step();
  EXPECT_EQ(text->GetTransform().Position(), eng::Vector3(3.0f, 1.0f, 0.0f));

  // Stops halfway through the fade. With a lifetime of 1 s and a fade-out of 0.4 s this would be
  // 1.2 s, and the next wait would reach 1.6 s, past the end at 1.4 s.
  harness->StepSeconds(setting.lifetime + setting.fadeout * 0.5f);
  EXPECT_LT(text->fadeGroup.Get()->Alpha(), 1.0f);
  harness->StepSeconds(setting.fadeout);
  EXPECT_FALSE(text->GetGameObject().ActiveSelf());
  // A pooled text holds no target and no running sequence, so it cannot follow a unit or fade
  // while it waits.
  EXPECT_EQ(text->Target(), nullptr);
  EXPECT_EQ(text->AnimationSequenceId(), 0);
  EXPECT_EQ(pool->PooledCount(), 1u);

  Events().damaged.Raise(Damage(unit, 5, 0, false, false));
  EXPECT_EQ(Texts().front(), text) << "the pooled text is reused";
  // The fade left the alpha below 1, so reuse has to set it back or the new text would start out
  // faint.
  EXPECT_EQ(text->fadeGroup.Get()->Alpha(), 1.0f);
}

TEST_F(BattleTextCanvasTest, TextsDriftAwayFromTheirUnitsSide) {
  auto settings = std::make_shared<BattleTextSettings>();
  settings->datas.push_back({BattleTextType::Damage, {0.0f, 1.0f, 0.0f}, {}, {{BattleTextAnimationType::ParabolaMove, {0.0f, 0.5f, 0.0f}, 0.4f, 2.0f}}, 2.0f, 0.1f});
  // The sign folds both directions into one set of checks: a left-side text at x -2 gives -1 * -2
  // = 2, the same as on the right.
  for (auto [side, sign] : {std::pair{SideType::Right, 1.0f}, std::pair{SideType::Left, -1.0f}}) {
    const ecs::Entity unit = MakeUnit(side);
    Events().damaged.Raise(Damage(unit, 5, 0, false, false));
    BattleText* text = Texts().back();
    // The event's text has already started with its usual settings. Replacing them and calling
    // Initialize again restarts it with the single parabola move above.
    text->settings = settings;
    text->Initialize(BattleTextType::Damage, side, World().GetManaged<CharacterRef>(unit)->Get(), "5");
    harness->StepSeconds(0.2);
    // At 0.2 s the text is on its way, above height 1.3 and not yet at x 2. By 0.5 s it has come
    // to rest at x 2 and height 1.
    const eng::Vector3 mid = text->root.Get()->LocalPosition();
    EXPECT_GT(sign * mid.x, 0.5f);
    EXPECT_LT(sign * mid.x, 2.0f);
    EXPECT_GT(mid.y, 1.3f) << "the arc rises above the straight line";
    harness->StepSeconds(0.3);
    EXPECT_NEAR(text->root.Get()->LocalPosition().x, sign * 2.0f, 0.01f);
    EXPECT_NEAR(text->root.Get()->LocalPosition().y, 1.0f, 0.01f);
    // Lets this text finish, so that the next side starts with none showing.
    harness->StepSeconds(3.0);
  }
}

TEST_F(BattleTextCanvasTest, ATypeWithoutSettingReturnsAtOnceAndNoPoolShowsNothing) {
  const ecs::Entity unit = MakeUnit(SideType::Left);
  Events().damaged.Raise(Damage(unit, 5, 0, false, false));
  BattleText* text = Texts().front();
  // Empty settings hold no entry for Heal or any other type, so Initialize has nothing to play and
  // the text must not stay on screen.
  text->settings = std::make_shared<BattleTextSettings>();
  text->Initialize(BattleTextType::Heal, SideType::Left, nullptr, "1");
  harness->StepSeconds(0.1);
  EXPECT_FALSE(text->GetGameObject().ActiveSelf());

  eng::Object::Destroy(pool->GetGameObject());
  // The step lets the destruction take effect before the next event. The canvas then has no pool
  // to take a text from and has to leave the event without one.
  harness->Step();
  Events().damaged.Raise(Damage(unit, 5, 0, false, false));
  EXPECT_TRUE(Texts().empty());
}

}  // namespace
}  // namespace presentation_test
