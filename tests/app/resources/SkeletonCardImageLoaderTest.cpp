/*
 * Checks the queue and the pool behind animated card art. Requests are taken newest first and one
 * at a time, and each callback gets a graphic, or null for a card without art, and the time it
 * waited. A graphic handed back with Return goes idle under the loader, and the next request for
 * its card gets it inside Load, which then returns null. The tests log arrivals in order, since
 * the order is much of what they check.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/resources/ResourceWorld.h"
#include "app/resources/SkeletonCardImageLoader.h"

namespace {

class SkeletonCardImageLoaderTest : public ::testing::Test, public ResourceWorld {
 protected:
  struct Arrival {
    int type = 0;
    eng::SkeletonGraphic* graphic = nullptr;
    float elapsed = 0.0f;
  };

  // The type is a label for the log and need not be the card asked for, so a test can mark one
  // request apart from another for the same card.
  SkeletonCardImageLoader::Callback Record(int type) {
    return [this, type](eng::SkeletonGraphic* graphic, float elapsed) { arrivals.push_back({type, graphic, elapsed}); };
  }

  std::vector<int> ArrivedTypes() const {
    std::vector<int> types;
    for (const Arrival& arrival : arrivals) types.push_back(arrival.type);
    return types;
  }

  std::vector<Arrival> arrivals;
};

TEST_F(SkeletonCardImageLoaderTest, TheNewestRequestIsServedFirstOneCardAtATime) {
  for (const char* key : {"Knight", "Archer", "Meteor"}) RegisterCardArt(key);
  for (int type : {Knight, Archer, Meteor}) ASSERT_NE(cardArt->Load(type, Record(type)), nullptr);

  // One template load takes its frame to arrive; the next card waits for it and its pause.
  harness.Step(3);
  EXPECT_EQ(ArrivedTypes(), std::vector<int>{Meteor});
  harness.StepSeconds(1.0);
  // Asked for as Knight, Archer, Meteor and served in reverse. The log keeps growing, so Meteor
  // from the first check is still at the front.
  EXPECT_EQ(ArrivedTypes(), (std::vector<int>{Meteor, Archer, Knight}));
  for (const Arrival& arrival : arrivals) {
    ASSERT_NE(arrival.graphic, nullptr);
    EXPECT_GT(arrival.elapsed, 0.01f);
    EXPECT_EQ(arrival.graphic->Data()->key, arrival.type == Knight   ? "Knight"
                                            : arrival.type == Archer ? "Archer"
                                                                     : "Meteor");
  }
  EXPECT_EQ(cardArt->PendingCount(), 0u);
}

TEST_F(SkeletonCardImageLoaderTest, CancelledTasksAndUnknownCardsAreSkippedACardWithoutArtIsToldSo) {
  RegisterCardArt("Knight");  // "Archer" has no art; 999 is no card
  cardArt->Load(Knight, Record(Knight));
  cardArt->Load(Archer, Record(Archer));
  cardArt->Load(Unknown, Record(Unknown));
  // The queue is now, newest first: this one labelled -1, Unknown, Archer, Knight. The first is
  // cancelled and the second is no card, so Archer arrives with null and then Knight with a
  // graphic.
  const auto cancelled = cardArt->Load(Knight, Record(-1));
  cancelled->Cancel();
  harness.StepSeconds(1.0);
  EXPECT_EQ(ArrivedTypes(), (std::vector<int>{Archer, Knight}));
  for (const Arrival& arrival : arrivals) EXPECT_EQ(arrival.graphic == nullptr, arrival.type == Archer) << arrival.type;
}

TEST_F(SkeletonCardImageLoaderTest, ReturnedGraphicsAreServedAtOnceFromTheirPool) {
  RegisterCardArt("Knight");
  cardArt->Load(Knight, Record(Knight));
  harness.StepSeconds(0.5);
  ASSERT_EQ(arrivals.size(), 1u);
  eng::SkeletonGraphic* graphic = arrivals[0].graphic;
  graphic->GetTransform().SetLocalScale({3.0f, 3.0f, 1.0f});

  ASSERT_TRUE(cardArt->Return(*graphic));
  // Pooling the same graphic twice would hand it to two owners at once.
  EXPECT_TRUE(cardArt->Return(*graphic));  // a second return keeps one idle copy
  EXPECT_FALSE(graphic->GetGameObject().ActiveSelf());
  EXPECT_EQ(graphic->GetTransform().Parent(), &cardArt->GetTransform());
  EXPECT_EQ(cardArt->PooledCount(), 1u);

  EXPECT_EQ(cardArt->Load(Knight, Record(Knight)), nullptr);
  ASSERT_EQ(arrivals.size(), 2u);
  EXPECT_EQ(arrivals[1].graphic, graphic);
  // Zero tells the receiver that the graphic did not have to wait, unlike the times above 0.01 s
  // for new copies.
  EXPECT_EQ(arrivals[1].elapsed, 0.0f);
  EXPECT_TRUE(graphic->GetGameObject().ActiveSelf());
  // The scale of 3 left by the last user is undone, so a reused graphic starts like a new one.
  EXPECT_EQ(graphic->GetTransform().LocalScale(), eng::Vector3(1.0f, 1.0f, 1.0f));

  // The pool is empty again: the next request waits for a new copy.
  EXPECT_NE(cardArt->Load(Knight, Record(Knight)), nullptr);
  harness.Step(3);
  ASSERT_EQ(arrivals.size(), 3u);
  EXPECT_NE(arrivals[2].graphic, graphic);
}

TEST_F(SkeletonCardImageLoaderTest, AGraphicFromElsewhereHasNoPool) {
  eng::GameObject& stranger = eng::GameObject::Create("Stranger");
  auto& graphic = stranger.AddComponent<eng::SkeletonGraphic>();
  graphic.Initialize(MakeRig("Stranger"));
  EXPECT_FALSE(cardArt->Return(graphic));
  // A refused graphic is left as it was, still active and in its owner's hands.
  EXPECT_TRUE(stranger.ActiveSelf());
}

TEST_F(SkeletonCardImageLoaderTest, AFailingCallbackDoesNotStopTheQueue) {
  RegisterCardArt("Knight");
  RegisterCardArt("Archer");
  cardArt->Load(Knight, Record(Knight));
  // Archer was asked for last and so is served first. The exception is thrown while Knight is
  // still waiting, which makes Knight's arrival the proof.
  cardArt->Load(Archer, [](eng::SkeletonGraphic*, float) { throw std::runtime_error("broken list item"); });
  harness.StepSeconds(1.0);
  EXPECT_EQ(ArrivedTypes(), std::vector<int>{Knight});
}

}  // namespace
