/*
 * Drives the lobby overlay with bus events, pointer taps and stepped time, then reads the balloons
 * and name tags it leaves in the scene. Chats pass through a queue that time empties, while emotes
 * and name changes take effect without that wait. Avatars carry two ids: chats and name changes go
 * by the first, such as "u-a", and the leave event by the second, such as "s-a". Time adds up over
 * the steps of a test, so each expectation depends on the steps before it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LobbyWorld.h"
#include "app/lobby/LobbyWalkArea.h"
#include "app/lobby/UIAvatarNameTag.h"
#include "app/lobby/UIChatBalloon.h"
#include "app/lobby/UIEmoteBalloon.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class UILobbyAreaTest : public LobbyWorld {
 protected:
  // Fills in just the id and the text, so the name on a balloon has to come from the avatar
  // created under that id.
  void Chat(const std::string& id, const std::string& msg) {
    Protocol::ChatNotify chat;
    chat.mutable_log()->set_id(id);
    chat.mutable_log()->set_msg(msg);
    Bus().chatReceived.Raise(chat);
  }
  std::vector<std::string> Balloons() const {
    std::vector<std::string> texts;
    for (const UIChatBalloon* balloon : Under<UIChatBalloon>()) texts.push_back(balloon->msgText->GetText());
    return texts;
  }
};

TEST_F(UILobbyAreaTest, ChatsBecomeBalloonsOneATenthOfASecondApartInArrivalOrder) {
  lobby->CreateAvatar("u-a", "s-a", "Ann", 2, 1);
  for (int i = 0; i < 10; ++i) Chat("u-a", "m" + std::to_string(i));
  EXPECT_EQ(area->QueuedChats(), 10u);
  // The first balloon waits its tenth too: they appear at 0.1, 0.2, 0.3 s and so on, so 0.11 s
  // shows one and 0.51 s in all shows five. The extra hundredth keeps the checks clear of the
  // exact instants.
  harness().StepSeconds(0.11);
  EXPECT_THAT(Balloons(), ElementsAre("m0"));
  harness().StepSeconds(0.4);
  EXPECT_THAT(Balloons(), ElementsAre("m0", "m1", "m2", "m3", "m4"));
  EXPECT_EQ(Under<UIChatBalloon>()[0]->nameText->GetText(), "Ann");
  harness().StepSeconds(0.5);
  EXPECT_EQ(area->QueuedChats(), 0u);
  // Each lives 0.2 + 1 + 0.5 s.
  harness().StepSeconds(0.8);
  // 1.81 s have passed. m0 came at 0.1 s and ended at 1.8 s, while m1 lasts until 1.9 s, so nine
  // are left. m9 came at 1.0 s and ends at 2.7 s, before the last check at 2.81 s.
  EXPECT_EQ(Balloons().size(), 9u);
  harness().StepSeconds(1.0);
  EXPECT_THAT(Balloons(), IsEmpty());
}

TEST_F(UILobbyAreaTest, ChatsWaitWhileTheMainViewIsHiddenAndSkipAvatarsThatWent) {
  lobby->CreateAvatar("u-a", "s-a", "Ann", 2, 1);
  lobby->CreateAvatar("u-b", "s-b", "Bob", 2, 1);
  ShowCards();
  Chat("u-a", "first");
  Chat("u-b", "gone");
  Chat("u-a", "second");
  harness().StepSeconds(0.5);
  EXPECT_THAT(Balloons(), IsEmpty());
  EXPECT_EQ(area->QueuedChats(), 3u);

  Bus().avatarLeaved.Raise("s-b");
  ShowMain();
  // Three turns fit in, at 0.1, 0.2 and 0.3 s, so both of Ann's chats show even if Bob's skipped
  // one uses up a turn.
  harness().StepSeconds(0.35);
  EXPECT_THAT(Balloons(), ElementsAre("first", "second"));
}

TEST_F(UILobbyAreaTest, EmotesShowAtOnceButNotWhileHidden) {
  Avatar* ann = lobby->CreateAvatar("u-a", "s-a", "Ann", 2, 1);
  Bus().avatarEmoteUsed.Raise({ann, 3});
  ASSERT_EQ(Under<UIEmoteBalloon>().size(), 1u);
  EXPECT_EQ(Under<UIEmoteBalloon>()[0]->Owner(), ann);
  EXPECT_EQ(Under<UIEmoteBalloon>()[0]->image->GetColor().a, 0.0f) << "no box shows before the emote's picture";
  harness().StepSeconds(1.5);
  EXPECT_LT(Under<UIEmoteBalloon>()[0]->FadeGroup()->Alpha(), 1.0f);
  harness().StepSeconds(0.3);
  EXPECT_THAT(Under<UIEmoteBalloon>(), IsEmpty());

  ShowCards();
  Bus().avatarEmoteUsed.Raise({ann, 3});
  // No time passes before this check: an emote that was let through would already be there, as the
  // first one was.
  EXPECT_THAT(Under<UIEmoteBalloon>(), IsEmpty());
}

TEST_F(UILobbyAreaTest, BalloonsFollowTheirAvatarAndGoWithIt) {
  Avatar* ann = lobby->CreateAvatar("u-a", "s-a", "Ann", 2, 1);
  ann->SetPosition({0.0f, 0.0f, 0.0f});
  Chat("u-a", "hi");
  harness().StepSeconds(0.11);
  const UIChatBalloon& balloon = *Under<UIChatBalloon>().at(0);
  // 1.8 units above the avatar at the camera's 100 pixels per unit, from the screen's centre.
  EXPECT_NEAR(balloon.GetTransform().LocalPosition().y, 180.0f, 1.0f);
  lobby->DestroyAvatar(ann);
  harness().Step(2);
  EXPECT_THAT(Balloons(), IsEmpty());
}

TEST_F(UILobbyAreaTest, ATouchOnTheGroundWalksTheOwnAvatarAndATouchBesideItDoesNothing) {
  std::vector<eng::Vector3> touched;
  EventSubscriptions listening;
  listening.Add(Bus().lobbyTouched.Subscribe([&](const eng::Vector3& point) { touched.push_back(point); }));
  harness().Step();
  // The centre is at y = 540 and y grows upwards, so 440 is 100 pixels lower, which at 100 pixels
  // per unit is the point (0, -1).
  pointer.Tap({960.0f, 440.0f});  // 1 unit below the centre: ground
  harness().Step();
  ASSERT_EQ(touched.size(), 1u);
  EXPECT_NEAR(touched[0].x, 0.0f, 0.01f);
  EXPECT_NEAR(touched[0].y, -1.0f, 0.01f);

  // (1020 - 540) / 100 puts this 4.8 units above the centre, and the count must stay at one.
  area->Touch({960.0f, 1020.0f});  // the sky
  EXPECT_EQ(touched.size(), 1u);
}

TEST_F(UILobbyAreaTest, NameTagsShowNameAndRankAndColourTheOwnAvatar) {
  LogIn();
  lobby->CreateAvatar("u-a", "s-a", "Ann", 2, 0);
  const auto tags = Under<UIAvatarNameTag>();
  ASSERT_EQ(tags.size(), 2u);
  const UIAvatarNameTag& mine = *tags[0];
  const UIAvatarNameTag& ann = *tags[1];
  EXPECT_EQ(mine.nameText->GetText(), "me");
  EXPECT_EQ(mine.nameText->GetColor(), eng::Color(0.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(mine.rankText->GetText(), Localization::Current().GetFormat(UIAvatarNameTag::RankTextKey, 12));
  EXPECT_EQ(ann.nameText->GetColor(), eng::Color::white);
  // Rank 0 reads as outside the ranking, not as a number.
  EXPECT_EQ(ann.rankText->GetText(), Text(UIAvatarNameTag::OutsideRankKey));

  world.session().SetRank(4);
  harness().Step();
  EXPECT_EQ(mine.rankText->GetText(), Localization::Current().GetFormat(UIAvatarNameTag::RankTextKey, 4));

  Protocol::AvatarNameChangeNotify change;
  change.set_id("u-a");
  change.set_name("Annie");
  Bus().avatarNameChanged.Raise(change);
  EXPECT_EQ(ann.nameText->GetText(), "Annie");
}

// A newcomer enters and names themselves while the player looks at another screen: the tag is made
// in a hidden lobby, and still hears the change.
TEST_F(UILobbyAreaTest, ANameChangedWhileTheLobbyIsHiddenShowsOnTheTagOfAnAvatarMadeMeanwhile) {
  ShowCards();
  lobby->CreateAvatar("u-a", "s-a", "Ann", 2, 0);
  Protocol::AvatarNameChangeNotify change;
  change.set_id("u-a");
  change.set_name("Annie");
  Bus().avatarNameChanged.Raise(change);
  ShowMain();
  harness().Step();
  const auto tags = Under<UIAvatarNameTag>();
  ASSERT_EQ(tags.size(), 1u);
  EXPECT_EQ(tags[0]->nameText->GetText(), "Annie");
}

TEST_F(UILobbyAreaTest, AnAreaSetUpAfterTheLobbyMadeItsAvatarsTagsThem) {
  LogIn();
  lobby->CreateAvatar("u-a", "s-a", "Ann", 2, 1);
  eng::RectTransform& rect = eng::UIBuilder::CreateRect("LateArea", *area->GetTransform().Parent());
  UILobbyArea& later = rect.GetGameObject().AddComponent<UILobbyArea>();
  // The template has to be in place before Initialize, which makes tags for the avatars already
  // there: the player's own and Ann's.
  later.avatarNameTemplate = area->avatarNameTemplate;
  later.Initialize();
  EXPECT_EQ(later.GetComponentsInChildren<UIAvatarNameTag>(true).size(), 2u);
}

TEST_F(UILobbyAreaTest, TheViewsAndTheHudTakeTouchesBeforeTheLobby) {
  int taps = 0;
  eng::Canvas& views = eng::UIBuilder::CreateCanvas("Views", eng::CanvasOrder::Views);
  eng::Image& button = eng::UIBuilder::CreateImage("Button", views.GetTransform(), {0.0f, -100.0f}, {200.0f, 100.0f});
  button.GetGameObject().AddComponent<eng::Button>().onClick.AddListener([&] { ++taps; });
  std::vector<eng::Vector3> touched;
  EventSubscriptions listening;
  listening.Add(Bus().lobbyTouched.Subscribe([&](const eng::Vector3& point) { touched.push_back(point); }));
  harness().Step();
  // The button is centred 100 pixels below the middle and is 100 high, so it covers y = 390 to
  // 490. The same tap walks the avatar when no view is in the way.
  pointer.Tap({960.0f, 440.0f});
  harness().Step();
  EXPECT_EQ(taps, 1);
  EXPECT_TRUE(touched.empty());
}

}  // namespace
