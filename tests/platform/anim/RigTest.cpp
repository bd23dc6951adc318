/*
 * Checks character rigs from recipe text to objects in a scene. A RigLibrary combines recipes, a
 * spec for each key and optional hit times into shared RigData; a Skeleton plays that data's clips
 * and yields coloured quads; an Animator chooses the clip from named states and parameters. The
 * plain fixture advances a Skeleton by hand through Update, while the animator fixture steps an
 * engine harness around one live object. Error tests look for the part of the message that tells a
 * recipe's author where to look.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/RigLibrary.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/EngineHarness.h"

namespace eng {
namespace {

std::string RigsPath() { return CARDLANE_SOURCE_DIR "/data/rigs/rigs.json"; }

// A library on the shipped recipes, with a stand-in for the battle's timing table.
class RigTest : public ::testing::Test {
 protected:
  RigTest() {
    library.LoadRecipes(RigsPath());
    // Three keys cover a walker, a winged character and a rig without a weapon bone. Any other key
    // gets no spec, which is why Get("Unknown") comes back empty.
    library.SetSpecSource([](std::string_view key) -> std::optional<RigSpec> {
      if (key == "Swordsman") return RigSpec{CharacterRole::Warrior, false};
      if (key == "Bat") return RigSpec{CharacterRole::Speeder, true};
      if (key == "Nexus") return RigSpec{CharacterRole::Nexus, false};
      return std::nullopt;
    });
  }
  RigLibrary library;
};

// Direction of the matrix's first axis, between -180 and 180 degrees; a = 0, b = 1 gives 90. A
// positive uniform scale cancels out in atan2.
float Degrees(const Affine2& m) { return std::atan2(m.b, m.a) * Mathf::Rad2Deg; }

TEST_F(RigTest, RigsHaveTheBonesClipsAndPartsOfTheirRole) {
  const auto rig = library.Get("Swordsman");
  ASSERT_TRUE(rig);
  EXPECT_EQ(library.Get("Swordsman"), rig) << "built once, then shared";
  EXPECT_FALSE(library.Get("Unknown"));
  for (const char* bone : {"root", "body", "head", "weapon", "wings", "damage"}) EXPECT_GE(rig->FindBone(bone), 0) << bone;
  for (const char* clip : {"stay", "stay1", "move", "attack1", "skill1", "skill2", "die", "rebirth"}) {
    ASSERT_NE(rig->FindClip(clip), nullptr) << clip;
    EXPECT_GT(rig->FindClip(clip)->duration, 0.0f) << clip;
  }
  EXPECT_GT(rig->height, 10.0f);
  // The walker still has a "wings" slot; what is missing is its sprite. The bone and slot lookups
  // alone would therefore not tell it from a flyer.
  EXPECT_FALSE(rig->slots[static_cast<std::size_t>(rig->FindSlot("wings"))].sprite) << "walkers have no wings";
  EXPECT_TRUE(library.Get("Bat")->slots[static_cast<std::size_t>(library.Get("Bat")->FindSlot("wings"))].sprite);
  const auto nexus = library.Get("Nexus");
  // A negative index means the bone does not exist, so callers must check before using it as an
  // index.
  EXPECT_LT(nexus->FindBone("weapon"), 0);
  EXPECT_GE(nexus->FindBone("damage"), 0);
}

TEST_F(RigTest, HitEventsComeFromTheTimingTableAndTheStrikeLandsOnThem) {
  // The three answers differ: a list replaces the recipe's hits, an empty list removes them, and
  // nullopt keeps them, as with skill1 and its hit at 0.5. The source is installed before the
  // first Get, so this build of the rig uses it.
  library.SetHitTimeSource([](std::string_view key, std::string_view clip) -> std::optional<std::vector<float>> {
    if (key == "Swordsman" && clip == "attack1") return std::vector<float>{0.25f, 0.55f};
    if (key == "Swordsman" && clip == "skill2") return std::vector<float>{};
    return std::nullopt;  // not in the table: the recipe's times
  });
  const auto rig = library.Get("Swordsman");
  EXPECT_EQ(rig->EventTimes("attack1", "hit"), (std::vector<float>{0.25f, 0.55f}));
  EXPECT_EQ(rig->EventTimes("skill1", "hit"), (std::vector<float>{0.5f}));
  EXPECT_TRUE(rig->EventTimes("skill2", "hit").empty());

  // At each hit the weapon is at the strike pose; between them it winds up again.
  Skeleton skeleton(rig);
  skeleton.SetAnimation(0, "attack1", false);
  std::vector<float> heard;
  float clock = 0.0f;
  const Subscription listening = skeleton.OnEvent([&](std::string_view clip, const ClipEvent& e) {
    EXPECT_EQ(clip, "attack1");
    EXPECT_EQ(e.name, "hit");
    heard.push_back(clock);
  });
  const int weapon = rig->FindBone("weapon");
  // Read before any Update, as the reference for both the swing and the recovery.
  const float rest = Degrees(skeleton.BoneMatrix(weapon));
  std::vector<float> atHits;
  for (int frame = 1; frame <= 60; ++frame) {
    // Set before Update, because the listener runs inside it and notes this value. An event is
    // thus stamped with the end of its frame.
    clock = static_cast<float>(frame) * 0.05f;
    skeleton.Update(0.05f);
    // Both hits lie on frame ends, 5 * 0.05 = 0.25 and 11 * 0.05 = 0.55, so the pose is sampled
    // right at the strike. The tolerance absorbs float rounding.
    if (std::abs(clock - 0.25f) < 1e-4f || std::abs(clock - 0.55f) < 1e-4f) atHits.push_back(Degrees(skeleton.BoneMatrix(weapon)));
  }
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_NEAR(heard[0], 0.25f, 1e-4f);
  EXPECT_NEAR(heard[1], 0.55f, 1e-4f);
  ASSERT_EQ(atHits.size(), 2u);
  for (const float angle : atHits) EXPECT_LT(angle, rest - 60.0f) << "swung forward";
  // The loop runs 60 * 0.05 = 3 seconds, long enough for the one-shot to end.
  EXPECT_NEAR(Degrees(skeleton.BoneMatrix(weapon)), rest, 1e-3f) << "back at rest after the recovery";
}

TEST_F(RigTest, BadHitTimesAreRefusedWithTheKeyAndClip) {
  // Negative, out of order, not a number, and far past the clip's end. NaN needs its own case
  // because ordered comparisons with it are false, so a plain "less than" check lets it through.
  const std::vector<float> bad[] = {{-0.1f}, {0.5f, 0.2f}, {std::nanf("")}, {100.0f}};
  for (const auto& times : bad) {
    library.SetHitTimeSource([&](std::string_view, std::string_view clip) -> std::optional<std::vector<float>> {
      // Only skill1 gets bad times; the other clips fall back to the recipe, so the message has to
      // name this one.
      if (clip == "skill1") return times;
      return std::nullopt;
    });
    try {
      // Each round must build the rig again: a rig kept from a failed build would be returned here
      // and count as accepted.
      library.Get("Swordsman");
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find("rig \"Swordsman\": hit times of \"skill1\""), std::string::npos) << error.what();
    }
  }
}

TEST_F(RigTest, BadRecipesNameWhatIsWrong) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Each text holds one mistake to be reported. The pose and role cases also lack clips, yet must
  // name their own mistake and not the missing "stay".
  const Case cases[] = {
      {"[", "not valid JSON"},
      {R"({"clips": {}})", "role \"warrior\": no clip \"stay\""},
      {R"({"poses": {"p": {"tail": {}}}})", "pose \"p\": no bone \"tail\""},
      {R"({"clips": {"stay": {"duration": 1, "keys": [[0, "nowhere"]]}}})", "clip \"stay\": no pose \"nowhere\""},
      {R"({"clips": {"stay": {"duration": -1, "keys": []}}})", "clip \"stay\": \"duration\" must be in (0, 30] s"},
      {R"({"clips": {"attack1": {"duration": 1, "hits": [0.5, 0.1], "hitPose": "rest"}}})", "clip \"attack1\": hits: times are not in order"},
      {R"({"roles": {"wizard": {}}})", "no role \"wizard\""},
  };
  for (const Case& c : cases) {
    // A new library for each case keeps recipes parsed earlier from affecting the result.
    RigLibrary fresh;
    try {
      fresh.ParseRecipes(c.json, "rigs.json");
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

TEST_F(RigTest, TracksQueueOneShotsBeforeTheLoopAndSkipUnknownClips) {
  Skeleton skeleton(library.Get("Swordsman"));
  // The card art's one-shot: clear, play once, then the idle loop.
  skeleton.ClearTrack(0);
  EXPECT_TRUE(skeleton.SetAnimation(0, "attack1", false));
  EXPECT_TRUE(skeleton.AddAnimation(0, "stay1", true));
  // A refused clip leaves the track as it was: attack1 keeps playing and stay1 stays next in the
  // queue.
  EXPECT_FALSE(skeleton.AddAnimation(0, "no-such-clip", true));
  EXPECT_FALSE(skeleton.SetAnimation(0, "no-such-clip", true));
  // Valid tracks run from 0 to kTracks - 1, so this index is one too far even though the clip
  // exists.
  EXPECT_FALSE(skeleton.SetAnimation(Skeleton::kTracks, "stay", true));
  EXPECT_EQ(skeleton.CurrentClip(0), "attack1");
  std::vector<std::string> completed;
  const Subscription s = skeleton.OnComplete([&](std::string_view clip) { completed.emplace_back(clip); });
  const float attack = skeleton.Data()->FindClip("attack1")->duration;
  // One step crosses the end of the attack, and the 0.1 s left over must carry into stay1 and not
  // be lost.
  skeleton.Update(attack + 0.1f);
  EXPECT_EQ(skeleton.CurrentClip(0), "stay1");
  EXPECT_NEAR(skeleton.TrackTime(0), 0.1f, 1e-5f);
  // From 0.1 s, one full duration passes the loop's end exactly once, so a single "stay1"
  // completion is due.
  skeleton.Update(skeleton.Data()->FindClip("stay1")->duration);
  EXPECT_EQ(completed, (std::vector<std::string>{"attack1", "stay1"})) << "a loop completes each round";
  skeleton.ClearTracks();
  EXPECT_EQ(skeleton.CurrentClip(0), "");
}

TEST_F(RigTest, TintAndAlphaReachEveryPart) {
  Skeleton skeleton(library.Get("Swordsman"));
  const std::size_t parts = skeleton.Quads().size();
  // A part without a sprite or a visible colour gives no quad, so the empty wings are not counted
  // either.
  EXPECT_EQ(parts, 4u) << "shadow, body, head and weapon; the ring waits for a team colour";
  skeleton.SetSlotColor("ring", Color::white);
  EXPECT_EQ(skeleton.Quads().size(), parts + 1);
  skeleton.SetColor(Color(1.0f, 0.5f, 0.5f, 0.5f));
  // The ring is white at this point, so it too shows just the tint: 1 * 0.5 in green and in alpha.
  for (const SkeletonQuad& quad : skeleton.Quads()) {
    EXPECT_FLOAT_EQ(quad.color.a, 0.5f);
    EXPECT_FLOAT_EQ(quad.color.g, 0.5f);
  }
  skeleton.SetSlotColor("ring", Color::blue);
  // Blue (0, 0, 1, 1) times the tint (1, 0.5, 0.5, 0.5) gives (0, 0, 0.5, 0.5). The ring is second
  // in the list, so it was inserted among the parts and not appended.
  EXPECT_EQ(skeleton.Quads()[1].color, Color(0.0f, 0.0f, 0.5f, 0.5f)) << "the ring takes its team colour times the tint";
  skeleton.SetColor(Color::white.WithAlpha(0.0f));
  EXPECT_TRUE(skeleton.Quads().empty()) << "a faded skeleton draws nothing";
  skeleton.SetBlackColor(Color::red);
  EXPECT_EQ(skeleton.BlackColor(), Color::red);
}

class AnimatorTest : public RigTest {
 protected:
  // The skeleton has its rig before the Animator plays into it, and each test starts from the
  // "stay" state.
  AnimatorTest() {
    GameObject& object = GameObject::Create("Rig");
    skeleton = &object.AddComponent<SkeletonAnimation>();
    skeleton->Initialize(library.Get("Swordsman"));
    animator = &object.AddComponent<Animator>();
    animator->Play("stay");
  }
  void Seconds(double s) { harness.StepSeconds(s); }
  EngineHarness harness;
  SkeletonAnimation* skeleton = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, MovingSwitchesBetweenIdleAndWalking) {
  EXPECT_EQ(animator->CurrentStateFullName(), "Base Layer.stay");
  animator->SetBool("isMoving", true);
  // The change is visible right after SetBool, with no engine step in between.
  EXPECT_EQ(animator->CurrentStateFullName(), "Base Layer.move");
  EXPECT_EQ(skeleton->GetSkeleton()->CurrentClip(0), "move");
  animator->SetBool("isMoving", false);
  EXPECT_EQ(animator->CurrentStateFullPathHash(), Animator::StringToHash("Base Layer.stay"));
}

TEST_F(AnimatorTest, OneShotsReturnToIdleOrWalkingAndDeathHolds) {
  animator->Play("attack");
  // State and clip names need not match: the state "attack" plays the clip "attack1".
  EXPECT_EQ(skeleton->GetSkeleton()->CurrentClip(0), "attack1");
  animator->SetBool("isMoving", true);
  EXPECT_EQ(animator->CurrentStateName(), "attack") << "a one-shot is not cut short by walking";
  // Long enough for the attack to end. The parameter set during it is read only then, which leads
  // to "move" and not "stay".
  Seconds(1.5);
  EXPECT_EQ(animator->CurrentStateName(), "move") << "back to what the parameters say";

  animator->SetBool("isMoving", false);
  // A hash is taken from the full path, layer name included, unlike the short name Play also
  // accepts.
  animator->Play(Animator::StringToHash("Base Layer.skill2"));
  Seconds(2.0);
  EXPECT_EQ(animator->CurrentStateName(), "stay");

  ASSERT_TRUE(animator->HasState(0, Animator::StringToHash("Base Layer.die")));
  ASSERT_TRUE(animator->HasState(0, Animator::StringToHash("Base Layer.rebirth")));
  // HasState needs both a known state and an existing layer; each of these two lines breaks one of
  // them.
  EXPECT_FALSE(animator->HasState(0, Animator::StringToHash("Base Layer.fly")));
  EXPECT_FALSE(animator->HasState(1, Animator::StringToHash("Base Layer.die")));
  animator->Play("die");
  Seconds(3.0);
  EXPECT_EQ(animator->CurrentStateFullName(), "Base Layer.die");
  // Death neither loops nor returns to idle: a normalized time of 1 or more means the clip has run
  // out while the state remains.
  EXPECT_GE(animator->CurrentNormalizedTime(), 1.0f);
  animator->Play("rebirth");
  Seconds(1.0);
  EXPECT_EQ(animator->CurrentStateFullName(), "Base Layer.stay");
}

TEST_F(AnimatorTest, UnknownStatesChangeNothing) {
  EXPECT_FALSE(animator->Play("fly"));
  // The state exists but layer 1 does not, and that alone is enough for a refusal.
  EXPECT_FALSE(animator->Play("stay", 1));
  EXPECT_EQ(animator->CurrentStateFullName(), "Base Layer.stay");
}

TEST_F(AnimatorTest, BonesFollowTheObjectIntoTheWorld) {
  Transform& t = skeleton->GetTransform();
  t.SetPosition({10, 0, 0});
  t.SetLocalScale({0.12f, 0.12f, 0.12f});
  // Runs a frame so that the bones are read after the move and the scaling.
  harness.Step();
  const Vector3 damage = skeleton->BoneWorldPosition("damage");
  // The bone's offset shrinks with the object: 10 + 0.3 * 0.12 = 10.036, within 0.05.
  EXPECT_NEAR(damage.x, 10.0f + 0.3f * 0.12f, 0.05f);
  EXPECT_GT(damage.y, 0.5f * 0.12f * 5.0f);
  // An unknown bone gives the object's own position, so a misspelt name goes unreported.
  EXPECT_EQ(skeleton->BoneWorldPosition("tail"), t.Position());
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

TEST_F(RigTest, TemplatesAndRigDataAreServedByKey) {
  // Local to the test, so the engine is torn down before the fixture's library.
  EngineHarness harness;
  library.RegisterResources();
  // Compares addresses: the resource must be the library's shared rig, not a second build.
  EXPECT_EQ(Resources::Load<RigData>("Swordsman").get(), library.Get("Swordsman").get());
  EXPECT_FALSE(Resources::Load<RigData>("Unknown"));
  EXPECT_FALSE(Resources::Load<Template>("Character/Rig (Unknown)"));
  // The key is known here, but the name lacks the parentheses around it, so it matches no
  // template.
  EXPECT_FALSE(Resources::Load<Template>("Character/Rig Swordsman"));

  const auto world = Resources::Load<Template>(RigLibrary::CharacterTemplateName("Swordsman"));
  ASSERT_TRUE(world);
  GameObject& character = Object::Instantiate(*world);
  const auto* skeleton = character.GetComponent<SkeletonAnimation>();
  ASSERT_NE(skeleton, nullptr);
  EXPECT_EQ(skeleton->SortingLayerName(), "Character");
  // The state is already set on instantiation, before any engine step.
  EXPECT_EQ(character.GetComponent<Animator>()->CurrentStateFullName(), "Base Layer.stay");

  const auto card = Resources::Load<Template>(RigLibrary::CardArtTemplateName("Bat"));
  ASSERT_TRUE(card);
  GameObject& art = Object::Instantiate(*card);
  // Card art plays "stay1" through a SkeletonGraphic, where the world character uses a
  // SkeletonAnimation driven by an Animator.
  EXPECT_EQ(art.GetComponent<SkeletonGraphic>()->GetSkeleton()->CurrentClip(0), "stay1");
}

}  // namespace
}  // namespace eng
