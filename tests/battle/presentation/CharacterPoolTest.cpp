/*
 * Takes characters from the pool for a card type, inspects them in a running engine and hands them
 * back. A character is a wrapper object around an art rig, and the two have separate lives: after
 * a return the wrapper is destroyed, while the rig is switched off, parented under the pool and
 * given to the next character of the same card. Destruction shows only once the harness has
 * stepped, so the tests step before they look at handles or search by name. Later tests follow
 * what hangs on a character: its shadow, its die and rebirth states and its hit times.
 */
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "app/lobby/AvatarBodies.h"
#include "battle/presentation/GameObjectEntity.h"
#include "battle/presentation/Rigidbody2D.h"
#include "battle/simulation/UnitTimingTable.h"
#include "foundation/presentation/FxTable.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/gfx/SortingGroup.h"

namespace presentation_test {
namespace {

constexpr int kGoblinGang = 1003;  // hero scale 0.8

float Alpha(const Character& character) { return character.Rig()->GetSkeleton()->GetColor().a; }

using CharacterPoolTest = PresentationTest;

TEST_F(CharacterPoolTest, GetWrapsAPooledRigOfTheCardsArt) {
  Character* character = characterPool->Get(kGoblinGang, false);
  ASSERT_NE(character, nullptr);
  eng::GameObject& wrapper = character->GetGameObject();
  EXPECT_EQ(wrapper.Name(), "Character_1003");
  EXPECT_EQ(wrapper.Tag(), "PooledCharacter");
  ASSERT_NE(wrapper.GetComponent<eng::SortingGroup>(), nullptr);
  EXPECT_EQ(wrapper.GetComponent<eng::SortingGroup>()->SortingLayerName(), "Character");
  ASSERT_NE(wrapper.GetComponent<Rigidbody2D>(), nullptr);
  EXPECT_EQ(wrapper.GetComponent<Rigidbody2D>()->gravityScale, 0.0f);

  eng::Transform* body = character->Body();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->Parent(), &wrapper.GetTransform());
  EXPECT_EQ(body->LocalPosition(), eng::Vector3::zero);
  // The art's base scale of 0.12 is multiplied by the card's hero scale, 0.12 * 0.8 = 0.096.
  // Height below uses the same product, so a change to either factor must reach both.
  EXPECT_FLOAT_EQ(body->LocalScale().x, 0.12f * 0.8f);
  EXPECT_EQ(character->Rig()->Data()->key, "GoblinGang");
  EXPECT_EQ(character->Rig()->SortingLayerName(), "Character");
  EXPECT_EQ(character->StateMachine()->CurrentStateFullName(), "Base Layer.stay");
  EXPECT_EQ(character->FxData().target.Name(), "GoblinGang");
  EXPECT_FLOAT_EQ(character->Height(), character->Rig()->Data()->height * 0.12f * 0.8f);

  // Passing true leaves out the card's 0.8. The first character is still in use, so this call
  // cannot be served with its rig.
  Character* avatar = characterPool->Get(kGoblinGang, true);
  EXPECT_FLOAT_EQ(avatar->Body()->LocalScale().y, 0.12f) << "the lobby's avatars keep the art's size";
}

TEST_F(CharacterPoolTest, ACardMissingFromTheBalanceDataGetsNoCharacter) {
  for (int type : {777, 0, -3}) {  // below 1: card 1, which the built-in document does not have
    SCOPED_TRACE(type);
    EXPECT_EQ(characterPool->Get(type, false), nullptr);
  }
  // A wrapper that was made and then destroyed could still be found in the same frame, so the
  // search waits for a step.
  harness->Step();
  EXPECT_EQ(harness->Find("Character_777"), nullptr) << "no wrapper is left behind";
}

// Starts the engine with balance data in which the Swordsman carries type 1, the card that types
// below one fall back to. The data must be changed before the engine starts, which is why this
// happens in SetUp and not in the test body.
class CharacterPoolOfCardOneTest : public PresentationTest {
 protected:
  void SetUp() override {
    StartEngine(battle_harness::ModifiedBalance([](BalanceData& data) {
      // The cards are edited in a copy, which then replaces the whole list.
      std::vector<CardData> cards = data.cards.Items();
      for (CardData& card : cards) {
        if (card.key == "Swordsman") card.type = 1;
      }
      data.cards = SharedList<CardData>(std::move(cards));
    }));
  }
};

TEST_F(CharacterPoolOfCardOneTest, TypesBelowOneTakeCardOnesArtAndKeepTheirNumberInTheName) {
  // The fallback concerns the art alone: type -3 gets the Swordsman rig, yet its wrapper is named
  // "Character_-3", after the number asked for.
  for (int type : {0, -3}) {
    Character* character = characterPool->Get(type, false);
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->Rig()->Data()->key, "Swordsman");
    EXPECT_EQ(character->GetGameObject().Name(), "Character_" + std::to_string(type));
  }
}

TEST_F(CharacterPoolTest, AReturnedRigServesTheNextCharacterOfItsCard) {
  Character* first = characterPool->Get(kGoblinGang, false);
  // A plain reference is enough for the rig because it outlives the return. The wrapper does not,
  // so it is watched through a handle, which turns false once the object is destroyed.
  eng::GameObject& rig = first->Body()->GetGameObject();
  const eng::Handle<eng::GameObject> wrapper(first->GetGameObject());
  ASSERT_TRUE(characterPool->Return(first->GetGameObject()));
  EXPECT_FALSE(rig.ActiveSelf());
  EXPECT_EQ(rig.GetTransform().Parent(), &characterPool->GetTransform());
  harness->Step();
  EXPECT_FALSE(wrapper);

  Character* second = characterPool->Get(kGoblinGang, false);
  // Comparing addresses proves that the very same rig came back, where comparing the art key would
  // also accept a new copy.
  EXPECT_EQ(&second->Body()->GetGameObject(), &rig);
  EXPECT_TRUE(rig.ActiveInHierarchy());
}

// The lobby takes its avatars from the pool while the pool is enabled, and its stand-in otherwise.
TEST_F(CharacterPoolTest, LobbyAvatarsArePooledCharactersWhileThePoolIsEnabled) {
  // Current chooses its provider at the time of the call, so the reference kept here stays the
  // pool's own even after the pool is disabled, and can be compared with later answers.
  AvatarBodies& bodies = AvatarBodies::Current();
  eng::GameObject* body = bodies.Get(kGoblinGang, true);
  ASSERT_NE(body, nullptr);
  Character* character = body->GetComponent<Character>();
  ASSERT_NE(character, nullptr);
  EXPECT_FLOAT_EQ(character->Body()->LocalScale().y, 0.12f);
  eng::GameObject& rig = character->Body()->GetGameObject();
  bodies.SetAlpha(*body, 0.25f);
  EXPECT_FLOAT_EQ(Alpha(*character), 0.25f);
  bodies.Return(*body);
  EXPECT_EQ(rig.GetTransform().Parent(), &characterPool->GetTransform()) << "the rig went back to the pool";

  characterPool->GetGameObject().SetActive(false);
  EXPECT_NE(&AvatarBodies::Current(), &bodies) << "a disabled pool leaves the lobby to its stand-in";
  characterPool->GetGameObject().SetActive(true);
  EXPECT_EQ(&AvatarBodies::Current(), &bodies);
}

TEST_F(CharacterPoolTest, ARigReturnedMidShakeComesBackAtRest) {
  Character* first = characterPool->Get(kGoblinGang, false);
  first->SetFlyingHeight(1.0f);  // the shake would end up here again
  eng::Tweens::ShakePosition(*first->Body(), 0.1f, 0.1f, 5, 90.0f, false, true);
  harness->Step(2);
  // Makes sure the body is away from its rest position when it is returned; otherwise the final
  // check would pass without proving anything.
  ASSERT_NE(first->Body()->LocalPosition(), eng::Vector3::zero);
  characterPool->Return(first->GetGameObject());
  Character* second = characterPool->Get(kGoblinGang, false);
  // The wait of 0.2 seconds outlasts the shake's 0.1, so a tween that survived the return would
  // have ended by now and moved the reused body back to the old flying height.
  harness->StepSeconds(0.2);
  EXPECT_EQ(second->Body()->LocalPosition(), eng::Vector3::zero);
}

TEST_F(CharacterPoolTest, AReturnWithoutARigOfAKnownPoolChangesNothing) {
  eng::GameObject& empty = eng::GameObject::Create("Empty");
  EXPECT_FALSE(characterPool->Return(empty));

  eng::GameObject& foreign = eng::GameObject::Create("Foreign");
  // Instantiating the template directly goes around Get, so the pool has no entry for this art.
  // Return must then answer false and leave the rig under its parent, which the child count
  // confirms.
  eng::Object::Instantiate(*CharacterPool::LoadTemplate("Archers"), &foreign.GetTransform());
  EXPECT_FALSE(characterPool->Return(foreign)) << "no pool of Archers was made";
  harness->Step();
  EXPECT_NE(harness->Find("Empty"), nullptr);
  EXPECT_EQ(harness->Find("Foreign")->GetTransform().ChildCount(), 1u);
}

TEST_F(CharacterPoolTest, AReturnEndsTheUnitsEntityAtOnce) {
  Character* character = characterPool->Get(kGoblinGang, false);
  // Link ties the game object to an entity in the battle world. The check after the return comes
  // without a step on purpose: the entity has to end inside Return and may not wait for the
  // wrapper's destruction.
  const ecs::Entity entity = GameObjectEntity::Link(character->GetGameObject(), World()).Entity();
  ASSERT_TRUE(characterPool->Return(character->GetGameObject()));
  EXPECT_FALSE(World().Exists(entity));
}

TEST_F(CharacterPoolTest, TheFirstViewChangeLoadsEveryHeroTemplateAndEveryOneDestroysIdleRigs) {
  Character* character = characterPool->Get(kGoblinGang, false);
  const eng::Handle<eng::GameObject> rig(character->Body()->GetGameObject());
  characterPool->Return(character->GetGameObject());
  ASSERT_EQ(characterPool->Pools().size(), 1u);

  // Get has already made the pool for this card, so this event clears idle rigs but loads nothing
  // more.
  Events().viewChanged.Raise({ViewType::Main, ViewType::Battle, 0.0f});
  harness->Step();
  EXPECT_FALSE(rig) << "idle rigs go";
  EXPECT_EQ(characterPool->Pools().size(), 1u) << "pools exist already: no preload";

  // A second pool without entries hears the next event and preloads. Its pools are counted right
  // after Raise, so the loading must happen within the event.
  CharacterPool& fresh = eng::GameObject::Create("Fresh").AddComponent<CharacterPool>();
  Events().viewChanged.Raise({ViewType::Battle, ViewType::Main, 0.0f});
  std::size_t heroes = 0;
  // The expected number is taken from the balance data, so it follows when heroes are added. It
  // equals the size of Pools as long as no two hero cards share a pool key.
  for (const CardData& card : balance->cards) heroes += card.category == CardCategory::Hero ? 1 : 0;
  EXPECT_EQ(fresh.Pools().size(), heroes);
  for (const auto& [key, pool] : fresh.Pools()) {
    EXPECT_TRUE(pool.instances.empty()) << key << ": templates only";
  }
}

TEST_F(CharacterPoolTest, ACharacterIsHiddenForItsFirstFrameAndStandsOnItsShadow) {
  Character* character = characterPool->Get(kGoblinGang, false);
  // Get hands the character out fully transparent with its shadow off, and the first step turns
  // both on. Code that needs a visible character in the same frame cannot count on it.
  EXPECT_EQ(Alpha(*character), 0.0f);
  ASSERT_NE(character->Shadow(), nullptr);
  EXPECT_EQ(character->Shadow()->GetTransform().Parent(), &character->GetTransform());
  EXPECT_FALSE(character->Shadow()->ActiveSelf());
  EXPECT_EQ(character->Rig()->GetSkeleton()->SlotColor("shadow"), eng::Color::clear) << "drawn once, by the shadow";
  harness->Step();
  EXPECT_EQ(Alpha(*character), 1.0f);
  EXPECT_TRUE(character->Shadow()->ActiveSelf());

  character->SetAlpha(0.1f);
  EXPECT_FALSE(character->Shadow()->ActiveSelf()) << "a faded character casts none";
  // Visibility is separate from opacity: it switches off the rig's component and does not rely on
  // the alpha set above.
  character->SetVisible(false);
  EXPECT_FALSE(character->Rig()->Enabled());

  characterPool->Return(character->GetGameObject());
  harness->Step();
  EXPECT_EQ(templatePool->IdleCount(PresentationSettings::DefaultShadow), 1u) << "the shadow goes back to its pool";
}

TEST_F(CharacterPoolTest, DeathAndRebirthFollowTheRigsStates) {
  struct Case {
    const char* name;
    bool hasDie;
    bool hasRebirth;
  };
  for (const Case& c : {Case{"full rig", true, true}, Case{"no die state", false, true}, Case{"no rebirth state", true, false}}) {
    SCOPED_TRACE(c.name);
    Character* character = characterPool->Get(kGoblinGang, false);
    // The standard controller is copied before states are erased, so other characters keep the
    // full set. Each round also takes a new character while the earlier ones stay out, so no
    // altered rig is reused.
    auto controller = std::make_shared<eng::AnimatorController>(*eng::AnimatorController::Character());
    std::erase_if(controller->states, [&c](const eng::AnimatorState& state) {
      return (state.name == "die" && !c.hasDie) || (state.name == "rebirth" && !c.hasRebirth);
    });
    character->StateMachine()->SetController(controller);
    // Puts the new controller into a known state, because the expectations below depend on where a
    // refused change leaves the character.
    character->StateMachine()->Play("stay");

    EXPECT_FALSE(character->IsInDieState());
    character->ChangeToDieState();
    // Holds for the rig without a die state too, so being dead cannot be read from the state
    // machine alone.
    EXPECT_TRUE(character->IsInDieState());
    EXPECT_EQ(character->Rig()->Enabled(), c.hasDie) << "a rig without the die state hides";
    character->ChangeToRebirth();
    // A missing target state leaves the current one in place: without "rebirth" the rig remains in
    // "die", while without "die" it goes from "stay" straight to "rebirth".
    EXPECT_EQ(character->StateMachine()->CurrentStateFullName(),
              c.hasRebirth ? "Base Layer.rebirth" : (c.hasDie ? "Base Layer.die" : "Base Layer.stay"));
  }
}

TEST_F(CharacterPoolTest, HitTimesAreTheTimingTablesSoTheSeenHitIsTheRulesHit) {
  int checked = 0;
  for (const UnitTiming& timing : BuiltInBattleData()->units.Units()) {
    // Timings name their unit by key, but cards are looked up by type, so the key is translated
    // first. A key without a card becomes -1, and the unit is skipped when the lookup finds
    // nothing.
    const std::optional<CardData> card = BalanceDataManager::Require().FindCard(
        [&] {
          for (const CardData& c : balance->cards) {
            if (c.key == timing.key) return c.type;
          }
          return -1;
        }());
    if (!card) continue;
    Character* character = characterPool->Get(card->type, false);
    ASSERT_NE(character, nullptr) << timing.key;
    for (HitEventType type : {HitEventType::Attack1, HitEventType::Skill1, HitEventType::Skill2}) {
      const std::vector<float>& table = timing.GetHitTimes(type);
      if (table.empty()) continue;
      EXPECT_EQ(character->GetHitTimes(type), table) << timing.key << " " << static_cast<int>(type);
      ++checked;
    }
  }
  // Units without a card and empty tables are skipped, so this guards against a run that compared
  // next to nothing.
  EXPECT_GT(checked, 10);
}

TEST_F(CharacterPoolTest, AnArtWithoutAHitEventHitsAtItsStart) {
  rigs.SetHitTimeSource([](std::string_view, std::string_view) { return std::vector<float>{}; });
  auto bare = std::make_shared<eng::RigData>(*rigs.Build("Bare", {}));
  // Prepares two ways of having no hit: attack1 and skill1 lose their events, and skill2 loses its
  // whole clip. Both must give a single hit at 0.0, so callers never receive an empty list for
  // these types.
  for (auto& [name, clip] : bare->clips) clip.events.clear();
  bare->clips.erase("skill2");
  // Registered under the Swordsman's template name before Get is called, so that the pool loads
  // this bare rig for card 1001.
  eng::Resources::Register<eng::Template>("Character/Rig (Swordsman)", std::make_shared<eng::Template>(
      "Character/Rig (Swordsman)", [bare](eng::GameObject& root) {
        root.AddComponent<eng::SkeletonAnimation>().Initialize(bare);
        root.AddComponent<eng::Animator>();
      }));
  Character* character = characterPool->Get(1001, false);
  ASSERT_NE(character, nullptr);
  for (HitEventType type : {HitEventType::Attack1, HitEventType::Skill1, HitEventType::Skill2}) {
    EXPECT_EQ(character->GetHitTimes(type), std::vector<float>{0.0f});
  }
}

}  // namespace
}  // namespace presentation_test
