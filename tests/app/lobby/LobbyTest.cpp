/*
 * Checks how the lobby keeps its set of avatars in step with the session and with the pushes from
 * the server. Pushes raised on the bus create, replace or remove avatars, and the tests read the
 * result from the lobby's list, the bodies handed back and the requests recorded by LobbyWorld.
 * Avatars are found by user id or by socket id depending on the push, so the test data keeps the
 * two distinct. The last tests cover the lobby's visibility and the chat log behind the screen
 * links.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LobbyWorld.h"
#include "app/lobby/ChatLog.h"
#include "app/startup/AppScenes.h"
#include "app/ui/ScreenLinks.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class LobbyTest : public LobbyWorld {
 protected:
  // Keeps the order of the given avatars, which the checks on the lobby's list rely on.
  Protocol::LobbyEnterNotify LobbyOf(std::vector<Protocol::AvatarData> avatars) {
    Protocol::LobbyEnterNotify push;
    for (auto& data : avatars) *push.add_avatars() = std::move(data);
    return push;
  }
};

TEST_F(LobbyTest, EntersOnlyOnceLoggedInWithTheBalanceDataLoaded) {
  EXPECT_THAT(AvatarIds(), IsEmpty());  // woke before the login
  // The balance data alone is not enough: the connection is not logged in yet, so there must be
  // neither an avatar nor a request.
  Bus().balanceDataLoaded.Raise();
  EXPECT_THAT(AvatarIds(), IsEmpty());
  EXPECT_THAT(SentNames(), IsEmpty());

  LogIn();
  EXPECT_THAT(AvatarIds(), ElementsAre("u-me"));
  EXPECT_THAT(SentNames(), ElementsAre("EnterLobbyReq"));
  const Avatar& me = *lobby->FindAvatarById("u-me");
  EXPECT_EQ(me.UserName(), "me");
  EXPECT_EQ(me.Rank(), 12);
  // The avatar type 3 and the rank 12 come from the login that LobbyWorld binds to the session.
  EXPECT_EQ(me.GetGameObject().Name(), "Body_3");

  // Each entry makes the own avatar again, at a fresh spawn point.
  Bus().balanceDataLoaded.Raise();
  EXPECT_THAT(AvatarIds(), ElementsAre("u-me"));
  // The old body must be handed back exactly once, or entering again would leave a second
  // character standing.
  EXPECT_THAT(bodies->returned, ElementsAre("Body_3"));
}

TEST_F(LobbyTest, SpawnsAroundTheEnterPointOnTheLobbyPlane) {
  // The spawn area reaches from 3 left to 10 right of this point and 1 up and down: x from -3.4 -
  // 3 = -6.4 to -3.4 + 10 = 6.6, y from 0.6 - 1 = -0.4 to 0.6 + 1 = 1.6.
  lobby->enterPos = {-3.4f, 0.6f, 0.0f};
  // The place varies, so many avatars are tried; their ids differ so that none replaces another.
  for (int i = 0; i < 50; ++i) {
    const Avatar& avatar = *lobby->CreateAvatar("u" + std::to_string(i), "s", "n", 2, 1);
    const eng::Vector3 at = avatar.GetTransform().Position();
    EXPECT_GE(at.x, -6.4f);
    EXPECT_LE(at.x, 6.6f);
    EXPECT_GE(at.y, -0.4f);
    EXPECT_LE(at.y, 1.6f);
    EXPECT_EQ(at.z, 0.0f);
    // The target starts at the spawn point, or a new avatar would walk off by itself.
    EXPECT_EQ(avatar.TargetPos().x, at.x);
  }
  // One alpha was set for each of the 50 avatars as it was made.
  EXPECT_EQ(bodies->alphas.size(), 50u);
}

TEST_F(LobbyTest, LobbyEnterKeepsTheOwnAvatarRebuildsTheOthersAndSendsTheSelfIntroduction) {
  LogIn();
  Avatar* me = lobby->FindAvatarById("u-me");
  // Marks the avatar with a known place, which a rebuilt one would lose to a new spawn point.
  me->SetPosition({1.0f, 0.5f, 0.0f});
  Enter(Data("u-old", "s-old", "Old"));
  sent.clear();

  // The list names the own user too, who must not be made a second time, and lacks "u-old", who
  // must go.
  Bus().lobbyEntered.Raise(LobbyOf({Data("u-me", "s-me", "me"), Data("u-a", "s-a", "Ann"), Data("u-b", "s-b", "Bob")}));
  EXPECT_THAT(AvatarIds(), ElementsAre("u-me", "u-a", "u-b"));
  // Compares addresses, so an equal avatar made anew would fail.
  EXPECT_EQ(lobby->FindAvatarById("u-me"), me);
  EXPECT_EQ(me->GetTransform().Position().x, 1.0f);
  ASSERT_THAT(SentNames(), ElementsAre("ChatReq"));
  EXPECT_EQ(MessageOf<Protocol::ChatReq>(*sent[0]).msg(), Text(Lobby::DefaultSelfIntroductionKey));

  world.session().SetSelfIntroduction("hi there");
  // A list without the own user still keeps the own avatar, and a text set by the player takes the
  // place of the default one.
  Bus().lobbyEntered.Raise(LobbyOf({}));
  EXPECT_THAT(AvatarIds(), ElementsAre("u-me"));
  EXPECT_EQ(MessageOf<Protocol::ChatReq>(*sent.back()).msg(), "hi there");
}

TEST_F(LobbyTest, LeavePushes) {
  LogIn();
  Enter(Data("u-a", "s-a", "Ann"));
  // Leave pushes carry a socket id, not a user id.
  Bus().avatarLeaved.Raise("s-a");
  Bus().avatarLeaved.Raise(lobby->FindAvatarById("u-me")->SocketId());  // the own avatar stays
  EXPECT_THAT(AvatarIds(), ElementsAre("u-me"));

  // A leave that comes before its enter leaves nothing behind.
  Bus().avatarLeaved.Raise("s-late");
  // The socket id of the early leave is remembered, so this enter is dropped.
  Enter(Data("u-late", "s-late", "Late"));
  EXPECT_THAT(AvatarIds(), ElementsAre("u-me"));
}

TEST_F(LobbyTest, AnAvatarChangeKeepsPlaceNameAndRankAndTakesTheNewTypeAndSocket) {
  Avatar* old = lobby->CreateAvatar("u-a", "s-a", "Ann", 2, 7);
  old->SetPosition({2.0f, 1.0f, 0.0f});
  Protocol::AvatarChangeNotify push;
  push.set_id("u-a");
  // The socket changes with the type, so the avatar has to be found by its user id.
  push.set_socketid("s-new");
  push.set_avatar(5);
  Bus().avatarChanged.Raise(push);

  const Avatar& changed = *lobby->FindAvatarById("u-a");
  // The type decides the body, so the avatar is made anew; the old pointer serves only as an
  // address to compare.
  EXPECT_NE(&changed, old);
  EXPECT_EQ(changed.GetGameObject().Name(), "Body_5");
  EXPECT_EQ(changed.SocketId(), "s-new");
  EXPECT_EQ(changed.UserName(), "Ann");
  EXPECT_EQ(changed.Rank(), 7);
  EXPECT_EQ(changed.GetTransform().Position(), eng::Vector3(2.0f, 1.0f, 0.0f));

  // A change for a user who is not in the lobby must not create one.
  push.set_id("u-nobody");
  Bus().avatarChanged.Raise(push);
  EXPECT_THAT(AvatarIds(), ElementsAre("u-a"));
}

TEST_F(LobbyTest, CreatingReplacesTheSameUserNamesNewcomersAndFallsBackToTypeOne) {
  lobby->CreateAvatar("u-a", "s-a", "Ann", 2, 1);
  // One call covers three rules: the same user id replaces the first avatar, a name equal to the
  // id shows the newcomer's text, and type 99, for which TestBodies gives no body, falls back to
  // type 1.
  const Avatar& again = *lobby->CreateAvatar("u-a", "s-a2", "u-a", 99, 1);
  EXPECT_THAT(AvatarIds(), ElementsAre("u-a"));
  EXPECT_EQ(again.UserName(), Text(Lobby::FreshmanKey));
  EXPECT_EQ(again.GetGameObject().Name(), "Body_1");
  EXPECT_EQ(lobby->FindAvatarBySocketId("s-a2"), &again);
  // The replaced avatar's socket must no longer lead anywhere, or late pushes would reach an
  // avatar that is gone.
  EXPECT_EQ(lobby->FindAvatarBySocketId("s-a"), nullptr);
}

TEST_F(LobbyTest, ChatAndEmotePushesReachOnlyKnownAvatars) {
  Avatar* ann = lobby->CreateAvatar("u-a", "s-a", "Ann", 2, 1);
  std::vector<std::string> said;
  // Declared after the list its callbacks write to, so it is destroyed before that list.
  EventSubscriptions listening;
  listening.Add(Bus().avatarSaid.Subscribe([&](const AvatarChatEventData& chat) {
    said.push_back((chat.avatar == ann ? "Ann:" : "?:") + chat.msg);
  }));
  listening.Add(Bus().avatarEmoteUsed.Subscribe([&](const AvatarEmoteEventData& emote) {
    said.push_back((emote.avatar == ann ? "Ann#" : "?#") + std::to_string(emote.type));
  }));
  // Four pushes go out and two entries are expected, so those for the unknown user must raise
  // nothing, not even an event without an avatar.
  for (const std::string id : {"u-a", "u-nobody"}) {
    Protocol::ChatNotify chat;
    chat.mutable_log()->set_id(id);
    chat.mutable_log()->set_msg("hello");
    Bus().chatReceived.Raise(chat);
    Protocol::EmoteNotify emote;
    emote.set_userid(id);
    emote.set_type(4);
    Bus().emoteReceived.Raise(emote);
  }
  EXPECT_THAT(said, ElementsAre("Ann:hello", "Ann#4"));
}

TEST_F(LobbyTest, ShowsOnlyWithTheMainViewAndPlacesTheBackground) {
  ShowCards();
  EXPECT_FALSE(lobby->GetGameObject().ActiveSelf());
  // Changed while the lobby is hidden; the background must stand at the new depth once it is
  // shown.
  lobby->position = {0.0f, 0.0f, 5.0f};
  ShowMain();
  EXPECT_TRUE(lobby->GetGameObject().ActiveSelf());
  EXPECT_EQ(lobby->bg->GetTransform().Position().z, 5.0f);
}

TEST_F(LobbyTest, TheInstalledLinksFillAndClearTheChatLog) {
  // Puts the chat callbacks into the screen links, which the calls below go through.
  LobbyScreens::Install();
  Protocol::ChatNotify chat;
  chat.mutable_log()->set_msg("hello");
  ScreenLinks::Run<const Protocol::ChatNotify&>(ScreenLinks::addChat, "chat", chat);
  ScreenLinks::Run<const Protocol::ChatNotify&>(ScreenLinks::addChat, "chat", chat);
  // Stops the test before the pointer is used if the lines have not brought a log into being.
  ASSERT_NE(ChatLog::Instance(), nullptr);
  EXPECT_EQ(ChatLog::Instance()->Count(), 2u);
  ScreenLinks::Run(ScreenLinks::clearChat, "chat");
  EXPECT_EQ(ChatLog::Instance()->Count(), 0u);
  // The links and scene parts are shared by the whole process, so they are cleared to keep them
  // out of later tests.
  ScreenLinks::Reset();
  AppScenes::ClearParts();
}

}  // namespace
