/*
 * Checks how pictures are loaded, cached and put on card images. A load of something not yet
 * cached returns a request and calls back on a later frame; a cached one calls back inside the
 * call and returns null. What the first finished load found, even nothing, stays as the answer for
 * that path. The card image tests build on this: a picture that arrives is placed from the
 * transform table, sized, switched on and faded in, after which the caller's callback runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/resources/ResourceLoader.h"
#include "app/resources/ResourceWorld.h"
#include "platform/engine/Template.h"
#include "platform/ui/Image.h"

namespace {

class ResourceLoaderTest : public ::testing::Test, public ResourceWorld {
 protected:
  struct Delivery {
    int calls = 0;
    std::shared_ptr<eng::Sprite> sprite;
  };
  // The callback writes through a reference, so the Delivery has to outlive any request that can
  // still complete.
  ResourceLoader::Callback<eng::Sprite> Into(Delivery& delivery) {
    return [&delivery](std::shared_ptr<eng::Sprite> sprite) {
      ++delivery.calls;
      delivery.sprite = std::move(sprite);
    };
  }
};

TEST_F(ResourceLoaderTest, ALoadCompletesOnALaterFrameAndIsServedFromTheCacheAfter) {
  const auto sprite = RegisterSprite("Sprite/Icon/Gold");
  Delivery first;
  const auto request = resources->Load<eng::Sprite>("Sprite/Icon/Gold", Into(first));
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->Path(), "Sprite/Icon/Gold");
  EXPECT_EQ(first.calls, 0);
  EXPECT_FALSE(request->IsCompleted());

  harness.Step(2);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(first.sprite, sprite);
  EXPECT_TRUE(request->IsCompleted());

  // Cached: the callback runs before Load returns, and there is nothing to cancel.
  Delivery second;
  EXPECT_EQ(resources->Load<eng::Sprite>("Sprite/Icon/Gold", Into(second)), nullptr);
  EXPECT_EQ(second.calls, 1);
  EXPECT_EQ(second.sprite, sprite);

  // The cached asset is a sprite: asked for as another type it reads as none.
  int templateCalls = 0;
  // Starts out non-null so that the null handed over can be told from a callback that left it
  // alone.
  std::shared_ptr<eng::Template> asTemplate = std::make_shared<eng::Template>("x", nullptr);
  resources->Load<eng::Template>("Sprite/Icon/Gold", [&](std::shared_ptr<eng::Template> found) {
    ++templateCalls;
    asTemplate = std::move(found);
  });
  EXPECT_EQ(templateCalls, 1);
  EXPECT_EQ(asTemplate, nullptr);
}

TEST_F(ResourceLoaderTest, AMissingAssetIsCachedAsNone) {
  Delivery first;
  // A request is still made, because a missing asset is found out by loading and not before.
  ASSERT_NE(resources->Load<eng::Sprite>("Sprite/Icon/Nothing", Into(first)), nullptr);
  harness.Step(2);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(first.sprite, nullptr);

  // Registered later, it is still not looked for again.
  RegisterSprite("Sprite/Icon/Nothing");
  Delivery second;
  EXPECT_EQ(resources->Load<eng::Sprite>("Sprite/Icon/Nothing", Into(second)), nullptr);
  EXPECT_EQ(second.calls, 1);
  EXPECT_EQ(second.sprite, nullptr);
}

TEST_F(ResourceLoaderTest, OfTwoLoadsOfOnePathTheFirstToFinishIsKept) {
  const auto sprite = RegisterSprite("Shared/Name");
  // The sprite and the template share one path. They are registered by type, so both loads find
  // theirs, but the cache is keyed by path and has room for one of them.
  eng::Template::Register("Shared/Name", [](eng::GameObject&) {});
  Delivery asSprite;
  int templates = 0;
  resources->Load<eng::Sprite>("Shared/Name", Into(asSprite));
  resources->Load<eng::Template>("Shared/Name",
                                 [&templates](std::shared_ptr<eng::Template> found) { templates += found ? 1 : 0; });
  harness.Step(2);
  EXPECT_EQ(asSprite.sprite, sprite);
  EXPECT_EQ(templates, 1);  // each load hands over what it found

  Delivery cached;
  resources->Load<eng::Sprite>("Shared/Name", Into(cached));
  EXPECT_EQ(cached.sprite, sprite);
  resources->Load<eng::Template>("Shared/Name",
                                 [&templates](std::shared_ptr<eng::Template> found) { templates += found ? 1 : 10; });
  // The count was 1 and a null adds 10, which makes 11. A found template would have given 2, and a
  // callback that never ran would have left 1.
  EXPECT_EQ(templates, 11);
}

TEST_F(ResourceLoaderTest, ACancelledRequestNeverCallsBackCompletesOrCaches) {
  RegisterSprite("Sprite/Icon/Gold");
  Delivery cancelled;
  const auto request = resources->Load<eng::Sprite>("Sprite/Icon/Gold", Into(cancelled));
  request->Cancel();
  harness.Step(3);
  EXPECT_EQ(cancelled.calls, 0);
  EXPECT_TRUE(request->IsCanceled());
  EXPECT_FALSE(request->IsCompleted());
  EXPECT_EQ(resources->CachedCount(), 0u);

  Delivery again;
  // A returned request and no immediate call show that the cancelled load left nothing in the
  // cache, not even a "none" that would hide the registered sprite.
  EXPECT_NE(resources->Load<eng::Sprite>("Sprite/Icon/Gold", Into(again)), nullptr);
  EXPECT_EQ(again.calls, 0);
}

TEST_F(ResourceLoaderTest, EmotePicturesAreNamedWithThreeDigitsAtLeast) {
  // The sign comes on top of the three digits: 7 gives 007 and -7 gives -007. Longer numbers such
  // as 1234 are not cut.
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "Sprite/Emote/Emote_000"},   {7, "Sprite/Emote/Emote_007"},     {42, "Sprite/Emote/Emote_042"},
      {123, "Sprite/Emote/Emote_123"}, {1234, "Sprite/Emote/Emote_1234"}, {-7, "Sprite/Emote/Emote_-007"},
  };
  for (const auto& [type, path] : cases) EXPECT_EQ(ResourceLoader::EmotePath(type), path) << type;

  const auto sprite = RegisterSprite("Sprite/Emote/Emote_007", 128, 128);
  Delivery delivery;
  ASSERT_NE(ResourceLoader::LoadEmote(7, Into(delivery)), nullptr);
  harness.Step(2);
  EXPECT_EQ(delivery.sprite, sprite);
}

// The table holds one entry, for Knight's picture, with separate positions for large, small and
// wave boss and one shared scale. The entry, the defaults and the target's own (7, 8) all differ,
// so a wrong source shows up in the result. The target starts inactive so that switching it on can
// be seen.
class CardImageTest : public ResourceLoaderTest {
 protected:
  CardImageTest() {
    imageTable->defaultOffset = {1.0f, 1.0f, 0.0f};
    imageTable->defaultScale = {0.5f, 0.5f, 1.0f};
    imageTable->datas =
        SharedList<CardImageTransformTable::Data>({CardImageTransformTable::Data{ImageRef("Sprite/Card/Knight"),
                                                                                 {10.0f, 20.0f, 0.0f},
                                                                                 {3.0f, 4.0f, 0.0f},
                                                                                 {-5.0f, -6.0f, 0.0f},
                                                                                 {1.5f, 1.5f, 1.0f}}});
    target = &eng::UIBuilder::CreateImage("Art", canvas->GetTransform(), {7.0f, 8.0f}, {50.0f, 50.0f},
                                          eng::Color(0.2f, 0.4f, 0.6f, 1.0f));
    target->GetGameObject().SetActive(false);
  }

  eng::Image* target = nullptr;
};

TEST_F(CardImageTest, TheCardPictureIsPlacedSizedAndFadedIn) {
  struct Case {
    CardTransformType type;
    eng::Vector3 position;
    eng::Vector3 scale;
  };
  const eng::Vector3 unchanged(7.0f, 8.0f, 0.0f);
  // The three placed types differ in position and share the 1.5 scale. Default leaves the target's
  // own position and scale alone; it does not mean the table's default values.
  const std::vector<Case> cases = {
      {CardTransformType::Large, {10.0f, 20.0f, 0.0f}, {1.5f, 1.5f, 1.0f}},
      {CardTransformType::Small, {3.0f, 4.0f, 0.0f}, {1.5f, 1.5f, 1.0f}},
      {CardTransformType::WaveBoss, {-5.0f, -6.0f, 0.0f}, {1.5f, 1.5f, 1.0f}},
      {CardTransformType::Default, unchanged, {1.0f, 1.0f, 1.0f}},
  };
  const auto sprite = RegisterSprite("Sprite/Card/Knight", 200, 260);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // One target serves all the cases, so what the previous one changed is put back first. Without
    // this the Default case would find the wave boss placement.
    target->GetTransform().SetLocalPosition(unchanged);
    target->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    target->GetGameObject().SetActive(false);
    int done = 0;
    ResourceLoader::LoadCardImage(Knight, *target, c.type, [&done] { ++done; });
    harness.Step(2);
    ASSERT_EQ(done, 1);
    EXPECT_TRUE(target->GetGameObject().ActiveSelf());
    EXPECT_EQ(target->GetSprite(), sprite);
    EXPECT_EQ(target->GetTransform().LocalPosition(), c.position);
    EXPECT_EQ(target->GetTransform().LocalScale(), c.scale);
    // The picture's own 200x260 replaces the 50x50 the target was made with.
    EXPECT_EQ(target->Rect().Size(), eng::Vector2(200.0f, 260.0f));
    // Faded in from nothing over half a second, the colour kept.
    EXPECT_LT(target->GetColor().a, 0.5f);
    harness.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(target->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(target->GetColor().b, 0.6f);
  }
}

TEST_F(CardImageTest, TheSmallSwitchPicksTheSmallPlacement) {
  RegisterSprite("Sprite/Card/Knight");
  ResourceLoader::LoadCardImage(Knight, *target, true);
  harness.Step(2);
  EXPECT_EQ(target->GetTransform().LocalPosition(), eng::Vector3(3.0f, 4.0f, 0.0f));
  // The picture is cached by now, so the new placement is applied before the call returns and no
  // frame has to be stepped.
  ResourceLoader::LoadCardImage(Knight, *target, false);
  EXPECT_EQ(target->GetTransform().LocalPosition(), eng::Vector3(10.0f, 20.0f, 0.0f));
}

// Archer is in the balance data and has a picture, but the table has no entry for that picture.
TEST_F(CardImageTest, APictureWithoutATableEntryTakesTheDefaults) {
  RegisterSprite("Sprite/Card/Archer");
  ResourceLoader::LoadCardImage(Archer, *target, CardTransformType::Large);
  harness.Step(2);
  EXPECT_EQ(target->GetTransform().LocalPosition(), eng::Vector3(1.0f, 1.0f, 0.0f));
  EXPECT_EQ(target->GetTransform().LocalScale(), eng::Vector3(0.5f, 0.5f, 1.0f));
}

TEST_F(CardImageTest, NothingHappensWithoutCardPictureOrTarget) {
  int done = 0;
  const auto count = [&done] { ++done; };
  // A card the balance data lacks makes no request.
  EXPECT_EQ(ResourceLoader::LoadCardImage(Unknown, *target, CardTransformType::Large, count), nullptr);
  // A card without a picture.
  EXPECT_NE(ResourceLoader::LoadCardImage(Meteor, *target, CardTransformType::Large, count), nullptr);
  harness.Step(2);
  EXPECT_FALSE(target->GetGameObject().ActiveSelf());
  EXPECT_EQ(target->GetSprite(), nullptr);

  // A target destroyed before the picture arrives.
  RegisterSprite("Sprite/Card/Knight");
  ResourceLoader::LoadCardImage(Knight, *target, CardTransformType::Large, count);
  // The request is still under way here, so its completion has to notice that the target has gone
  // before touching it.
  eng::Object::Destroy(target->GetGameObject());
  harness.Step(2);
  // One counter covers all three cases, so a callback from any of them would show here.
  EXPECT_EQ(done, 0);
}

}  // namespace
