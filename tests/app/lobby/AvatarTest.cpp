/*
 * Checks how a lobby avatar picks its target, walks to it and reports its moves. A touch raised on
 * the bus sets the own avatar's target at once, while the request to the server waits so that
 * quick touches become one; a pushed move sets the target of the avatar with that socket id.
 * Stepping frames then walks the avatar and lets the waiting request go out into the list that
 * LobbyWorld keeps. The fixture logs in first, because the own avatar exists only after that.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "LobbyWorld.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class AvatarTest : public LobbyWorld {
 protected:
  AvatarTest() {
    LogIn();
    me = lobby->FindAvatarById("u-me");
    // The spawn point varies, so the avatar is put on the origin to make distances and directions
    // known. The requests sent on entering the lobby are dropped below, so tests see what follows.
    me->SetPosition({0.0f, 0.0f, 0.0f});
    sent.clear();
  }
  std::vector<std::string> Moves() const {
    std::vector<std::string> moves;
    for (const auto& request : sent) {
      if (request->Type() != EventType::MoveAvatarReq) continue;
      const auto move = MessageOf<Protocol::MoveAvatarReq>(*request);
      // The casts cut off the fraction, so 4.9 would read as "4"; the tests touch at whole
      // coordinates to keep the text exact.
      moves.push_back(std::to_string(static_cast<int>(move.x())) + "," + std::to_string(static_cast<int>(move.y())));
    }
    return moves;
  }

  Avatar* me = nullptr;
};

TEST_F(AvatarTest, TouchesWithinHalfASecondGiveOneMoveWithTheLastPoint) {
  Bus().lobbyTouched.Raise({1.0f, 0.0f, 3.0f});
  EXPECT_EQ(me->TargetPos(), eng::Vector3(1.0f, 0.0f, 0.0f));  // walks at once, on the plane
  harness().StepSeconds(0.2);
  Bus().lobbyTouched.Raise({2.0f, 0.0f, 0.0f});
  harness().StepSeconds(0.2);
  Bus().lobbyTouched.Raise({4.0f, 1.0f, 0.0f});
  EXPECT_EQ(me->TargetPos(), eng::Vector3(4.0f, 1.0f, 0.0f));
  // The half second runs from the first touch, not the last. At 0.2 + 0.2 + 0.05 = 0.45 seconds
  // nothing is sent, and at 0.53 the point touched at 0.4 goes out; a wait restarted by each touch
  // would last until 0.9.
  harness().StepSeconds(0.05);
  EXPECT_THAT(Moves(), IsEmpty());
  harness().StepSeconds(0.08);
  EXPECT_THAT(Moves(), ElementsAre("4,1"));

  harness().StepSeconds(1.0);
  EXPECT_THAT(Moves(), ElementsAre("4,1"));  // nothing more without a touch
  Bus().lobbyTouched.Raise({-2.0f, 0.0f, 0.0f});
  harness().StepSeconds(0.55);
  EXPECT_THAT(Moves(), ElementsAre("4,1", "-2,0"));
}

TEST_F(AvatarTest, OnlyTheOwnAvatarFollowsTouchesAndOnlyTheMoverFollowsItsPush) {
  Avatar* ann = lobby->CreateAvatar("u-a", "s-a", "Ann", 2, 1);
  // Put on the origin so that an ignored touch shows as an unchanged, known target.
  ann->SetPosition({0.0f, 0.0f, 0.0f});
  Bus().lobbyTouched.Raise({3.0f, 0.0f, 0.0f});
  EXPECT_EQ(ann->TargetPos(), eng::Vector3(0.0f, 0.0f, 0.0f));

  Protocol::AvatarMoveNotify move;
  move.set_id("s-a");  // the mover's socket id
  move.set_x(-5.0f);
  move.set_y(1.0f);
  Bus().avatarMoved.Raise(move);
  EXPECT_EQ(ann->TargetPos(), eng::Vector3(-5.0f, 1.0f, 0.0f));
  EXPECT_EQ(me->TargetPos(), eng::Vector3(3.0f, 0.0f, 0.0f));

  // A point that is no place keeps the last target.
  for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    // Only x goes bad while y stays 1, so a single bad coordinate must reject the whole point.
    move.set_x(bad);
    Bus().avatarMoved.Raise(move);
    EXPECT_EQ(ann->TargetPos(), eng::Vector3(-5.0f, 1.0f, 0.0f));
  }
}

TEST_F(AvatarTest, WalksThreeUnitsASecondFacingItsWayAndStopsShortOfTheTarget) {
  struct Case {
    const char* name;
    eng::Vector3 target;
    float facing;  // sign of the x scale while walking
  };
  // The cases share one avatar and run in this order. The last has no sideways part, and -1 is
  // what it must show after the walk to the left.
  for (const Case& c : {Case{"right", {2.0f, 0.0f, 0.0f}, 1.0f}, Case{"left", {-2.0f, 0.0f, 0.0f}, -1.0f},
                        Case{"straight up", {0.0f, 2.0f, 0.0f}, -1.0f}}) {
    SCOPED_TRACE(c.name);
    me->SetPosition({0.0f, 0.0f, 0.0f});
    Bus().lobbyTouched.Raise(c.target);
    harness().StepSeconds(0.25);
    const float walked = me->GetTransform().Position().magnitude();
    // 3 units a second for 0.25 seconds is 0.75; the margin allows for the length of a frame.
    EXPECT_NEAR(walked, 0.75f, 0.05f);
    EXPECT_EQ(me->GetTransform().LocalScale().x, c.facing);
    EXPECT_TRUE(bodies->walking.contains(&me->GetGameObject()));
    // A walk of 2 units takes about 0.67 seconds, so after 1.25 in all the avatar must have
    // arrived and stopped its walk animation.
    harness().StepSeconds(1.0);
    EXPECT_LE(eng::Vector3::Distance(me->GetTransform().Position(), c.target), Avatar::ArriveDistance + 0.001f);
    EXPECT_FALSE(bodies->walking.contains(&me->GetGameObject()));
  }
}

TEST_F(AvatarTest, AHiddenLobbyPutsItsAvatarsOnTheirTargets) {
  Bus().lobbyTouched.Raise({5.0f, 1.0f, 0.0f});
  harness().Step();
  // One frame covers only a small part of the way, so standing exactly on the target means the
  // avatar was moved there when the lobby was hidden.
  ShowCards();
  EXPECT_EQ(me->GetTransform().Position(), eng::Vector3(5.0f, 1.0f, 0.0f));
}

TEST_F(AvatarTest, TakesItsNewNameAndReportsTheSessionsRank) {
  Protocol::AvatarNameChangeNotify change;
  // A name push names the user id, while a move push names the socket id.
  change.set_id("u-me");
  change.set_name("Renamed");
  Bus().avatarNameChanged.Raise(change);
  EXPECT_EQ(me->UserName(), "Renamed");
  // Only the session changes and the test raises no push, yet the own avatar must give the new
  // rank at once.
  world.session().SetRank(3);
  EXPECT_EQ(me->Rank(), 3);
}

}  // namespace
