/*
 * Checks how AvatarBodies hands out character objects, scales, fades and animates them, and takes
 * them back. The fixture puts three cards in the balance data and registers a rig library whose
 * specs are chosen by the card's key, so a body comes from a card type, its key and a rig. A test
 * gets a body, works on it through the same AvatarBodies object and returns it, after which the
 * body must not be used.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "app/lobby/AvatarBodies.h"
#include "foundation/balance/BalanceData.h"
#include "net/support/SessionWorld.h"
#include "platform/anim/Animator.h"
#include "platform/anim/RigLibrary.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/AppPaths.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace {

// The stand-in bodies over the built-in rig recipes: card 1 "alpha" and card 3 "gamma" (hero scale
// 2) are warriors; card 5 has no rig.
class AvatarBodiesTest : public ::testing::Test {
 protected:
  AvatarBodiesTest() {
    CardData alpha;
    alpha.type = 1;
    alpha.key = "alpha";
    CardData gamma;
    gamma.type = 3;
    gamma.key = "gamma";
    gamma.hero.scale = 2.0f;
    CardData bare;
    bare.type = 5;
    bare.key = "bare";
    // The list is replaced before the balance data is loaded, so these are the cards that a type
    // is looked up in.
    world.balance->cards = {alpha, gamma, bare};
    world.LoadBalance();
    rigs.LoadRecipes((eng::AppPaths::BuiltInDataRoot() / "rigs" / "rigs.json").string());
    rigs.SetSpecSource([](std::string_view key) -> std::optional<eng::RigSpec> {
      // An empty result means that no rig exists for the key, which makes Get return null for card
      // 5; other keys get a default spec.
      if (key == "bare") return std::nullopt;
      return eng::RigSpec{};
    });
    rigs.RegisterResources();
    AvatarBodies::Uninstall();
  }

  // Throws when the body has no rig, so the tests can use the reference without a null check.
  static eng::SkeletonAnimation& Rig(const eng::GameObject& body) {
    auto* rig = body.GetComponentInChildren<eng::SkeletonAnimation>(true);
    if (!rig) throw std::logic_error("no rig");
    return *rig;
  }

  // The library outlives the engine that serves its templates.
  eng::RigLibrary rigs;
  SessionWorld world;
  AvatarBodies& bodies = AvatarBodies::Current();
};

TEST_F(AvatarBodiesTest, GiveARigOfTheCardsArtAtTheCharactersScale) {
  struct Case {
    int type;
    bool useOriginalScale;
    const char* name;
    float rigScale;
  };
  // The base scale is 0.12. With the original scale, gamma keeps 0.12; without it, the hero scale
  // of 2 applies and gives 0.12 x 2 = 0.24. Type 0 matches no card here and still gets a body,
  // unlike type 42 below.
  for (const Case& c : {Case{3, true, "Character_3", 0.12f}, Case{3, false, "Character_3", 0.24f},
                        Case{0, true, "Character_0", 0.12f}}) {
    SCOPED_TRACE(c.name);
    eng::GameObject* body = bodies.Get(c.type, c.useOriginalScale);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Name(), c.name);
    EXPECT_EQ(body->GetTransform().Parent(), nullptr);
    // The scale is read from the rig's transform, not from the body's own.
    EXPECT_NEAR(Rig(*body).GetTransform().LocalScale().x, c.rigScale, 1e-6f);
    bodies.Return(*body);
  }
  EXPECT_EQ(bodies.Get(5, true), nullptr);   // no rig for its art
  EXPECT_EQ(bodies.Get(42, true), nullptr);  // no such card
}

TEST_F(AvatarBodiesTest, FadeWalkAndReturn) {
  eng::GameObject* body = bodies.Get(1, true);
  ASSERT_NE(body, nullptr);
  bodies.SetAlpha(*body, 0.25f);
  // The fade must arrive in the skeleton's colour, where the rig takes its alpha from.
  EXPECT_FLOAT_EQ(Rig(*body).GetSkeleton()->GetColor().a, 0.25f);
  bodies.SetMoving(*body, true);
  const auto* animator = body->GetComponentInChildren<eng::Animator>(true);
  ASSERT_NE(animator, nullptr);
  EXPECT_TRUE(animator->GetBool("isMoving"));
  bodies.SetMoving(*body, false);
  EXPECT_FALSE(animator->GetBool("isMoving"));

  // A raw pointer cannot tell that its object is gone, but the handle turns false. A frame is
  // stepped before looking, so that the destruction has taken effect.
  const eng::Handle<eng::GameObject> kept(body);
  bodies.Return(*body);
  world.harness.Step();
  EXPECT_FALSE(kept);
}

}  // namespace
