/*
 * Drives the friend popup's pages with the test in the server's place: choosing a page or tapping
 * a row sends a request, the test checks it and answers with made-up records, and the rows are
 * read back. Answering a request also takes it out of `sent`, so the next step can expect exactly
 * one name there. Rows are expected to change only after a successful answer, so several tests
 * look at the list both before and after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/hud/HudLinks.h"
#include "app/ui/UIMessagePopup.h"
#include "foundation/localization/LocalizationUtils.h"
#include "screens/profile/UIUserInfoPopup.h"
#include "screens/social/SocialWorld.h"
#include "screens/social/UIFriendPopup.h"
#include "screens/social/UIFriendPopupContextFriends.h"
#include "screens/social/UIFriendPopupContextInvitations.h"
#include "screens/social/UIFriendPopupContextSendInvitiation.h"

namespace {

using Strings = std::vector<std::string>;

// Holds the request and answer steps that open each page, so a test starts from a filled list.
// OpenWith has to come first, as ShowInvitations needs the popup it returns.
class FriendPopupTest : public SocialWorld {
 protected:
  // Taken once, so a friend's login time and the text expected for it are worked out from the same
  // moment.
  FriendPopupTest() { now = session().GetCurrentServerTick(); }

  // Leaves the last login unset; a test that checks it sets it on the record.
  static Protocol::Friend Friend(const std::string& id, const std::string& name, int lp) {
    Protocol::Friend record;
    record.set_userid(id);
    record.set_name(name);
    record.set_lp(lp);
    record.set_avatar(Archer);
    return record;
  }
  static Protocol::FriendInvitation Invitation(const std::string& id, const std::string& name) {
    Protocol::FriendInvitation record;
    record.set_userid(id);
    record.set_name(name);
    record.set_lp(10);
    return record;
  }

  // Opens the popup on its friend page and answers the list request with the friends.
  UIFriendPopup& OpenWith(const std::vector<Protocol::Friend>& friends) {
    // Expects the list request to be the only one, so nothing may be left in `sent` when this is
    // called.
    UIFriendPopup& popup = UIFriendPopup::Show();
    EXPECT_EQ(SentNames(), Strings{"GetFriendListReq"});
    Protocol::GetFriendListRes list;
    for (const auto& record : friends) *list.add_friends() = record;
    AnswerLast(list);
    return popup;
  }
  // Chooses the invitation page and answers its request.
  void ShowInvitations(UIFriendPopup& popup, const std::vector<Protocol::FriendInvitation>& invitations) {
    // Tabs are found by a name that ends in their index: 0 friends, 1 invitations, 2 sending, 3
    // rewards.
    Tap(Child(popup, "UITabItem: 1"));
    EXPECT_EQ(SentNames(), Strings{"GetFriendInvitationListReq"});
    Protocol::GetFriendInvitationListRes list;
    for (const auto& record : invitations) *list.add_invitations() = record;
    AnswerLast(list);
  }
  // The pages are told apart by component type. The result is dereferenced unchecked, so the popup
  // must contain that page.
  template <class Page>
  static Page& PageOf(const UIFriendPopup& popup) {
    return *popup.GetGameObject().template GetComponentInChildren<Page>(true);
  }
  static const UIFriendList& Friends(const UIFriendPopup& popup) {
    return *PageOf<UIFriendPopupContextFriends>(popup).friends;
  }
  static const UIFriendInvitationList& Invitations(const UIFriendPopup& popup) {
    return *PageOf<UIFriendPopupContextInvitations>(popup).invitationList;
  }
  // Serves both the friend and the invitation list, as the rows of each have a nameText.
  template <class List>
  static Strings Names(const List& list) {
    Strings names;
    for (const auto* item : list.Items()) names.push_back(item->nameText->GetText());
    return names;
  }

  std::int64_t now = 0;
};

TEST_F(FriendPopupTest, OpensOnTheFriendsInTheServersOrder) {
  // Zed is sent ahead of Amy, so a list sorted by name would fail the order check.
  Protocol::Friend first = Friend("f1", "Zed", 1234567);
  first.set_lastlogintime(now - 2 * 3600 * 1000LL);
  UIFriendPopup& popup = OpenWith({first, Friend("f2", "Amy", 0)});
  EXPECT_EQ(Names(Friends(popup)), (Strings{"Zed", "Amy"}));
  const UIFriendListItem& row = *Friends(popup).Items()[0];
  EXPECT_EQ(row.UserId(), "f1");
  EXPECT_EQ(row.lpText->GetText(), "1234567") << "plain digits";
  EXPECT_EQ(row.lastLoginTimeText->GetText(), LocalizationUtils::MakeAgoTime(now - 2 * 3600 * 1000LL));
  EXPECT_FALSE(Shown(Friends(popup).emptyStateObj.Get()));
}

TEST_F(FriendPopupTest, ARedrawnRowCancelsTheAvatarPictureStillLoading) {
  // The row's picture request goes through a ResourceLoader, so one is put in the scene and given
  // a frame before the popup opens.
  eng::GameObject::Create("ResourceLoader").AddComponent<ResourceLoader>();
  harness().Step();
  UIFriendPopup& popup = OpenWith({Friend("f1", "Zed", 1)});
  UIFriendListItem& row = *Friends(popup).Items()[0];
  // Kept aside because Refresh gives the row a new request, and the old one must still be at hand
  // to check.
  const ResourceLoader::RequestPtr first = row.AvatarRequest();
  ASSERT_NE(first, nullptr);
  row.Refresh();
  // Cancelling matters because a late picture from the old request could otherwise land on the
  // redrawn row.
  EXPECT_TRUE(first->IsCanceled());
  ASSERT_NE(row.AvatarRequest(), nullptr);
  EXPECT_FALSE(row.AvatarRequest()->IsCanceled());
}

TEST_F(FriendPopupTest, EachPageAsksForItsListWhenChosenAndTheOthersAskNothing) {
  UIFriendPopup& popup = OpenWith({});
  EXPECT_TRUE(Shown(Friends(popup).emptyStateObj.Get()));
  struct Case {
    int tab;
    const char* page;
    Strings sent;
  };
  // Page 0 comes last because the popup already opens on it. Coming back from another page shows
  // that the friends are asked for again, not kept from the first answer.
  const Case cases[] = {{3, "RewardsPage", {}},
                        {2, "SendInvitationPage", {}},
                        {1, "InvitationsPage", {"GetFriendInvitationListReq"}},
                        {0, "FriendsPage", {"GetFriendListReq"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    // The requests in this loop are never answered, so they are cleared by hand before each tap.
    sent.clear();
    Tap(Child(popup, "UITabItem: " + std::to_string(c.tab)));
    EXPECT_EQ(SentNames(), c.sent);
    EXPECT_EQ(popup.tab->Value(), c.tab);
    EXPECT_TRUE(Child(popup, c.page).ActiveSelf());
  }
}

TEST_F(FriendPopupTest, ARemovedFriendGoesOnlyOnceTheServerConfirms) {
  UIFriendPopup& popup = OpenWith({Friend("f1", "Zed", 1), Friend("f2", "Amy", 2)});
  UIFriendListItem& amy = *Friends(popup).Items()[1];
  Tap(Child(amy, "Remove"));
  UIMessagePopup* question = Open<UIMessagePopup>();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->msgText->GetText(), Text("CONTEXT_MESSAGE_POPUP_DELETE_FRIEND"));
  // Declining must send nothing and leaves the row usable for the second try below.
  question->OnClickNo();
  EXPECT_TRUE(sent.empty());
  // Lets the declined question go, so the next lookup finds the new one.
  harness().Step(2);

  amy.OnClickRemove();
  Open<UIMessagePopup>()->OnClickYes();
  ASSERT_EQ(SentNames(), Strings{"RemoveFriendReq"});
  EXPECT_EQ(MessageOf<Protocol::RemoveFriendReq>(*sent[0]).friendid(), "f2");
  // The request is out but unanswered, so Amy must still be listed.
  EXPECT_EQ(Names(Friends(popup)), (Strings{"Zed", "Amy"}));
  Protocol::RemoveFriendRes removed;
  // The answer carries the id of the removed friend; "f2" is Amy's, so only Zed is left.
  removed.set_friendid("f2");
  AnswerLast(removed);
  EXPECT_EQ(Names(Friends(popup)), Strings{"Zed"});
}

TEST_F(FriendPopupTest, AcceptedAndRejectedInvitationsGoOnceTheServerConfirms) {
  UIFriendPopup& popup = OpenWith({});
  ShowInvitations(popup, {Invitation("i1", "Ann"), Invitation("i2", "Bob"), Invitation("i3", "Cid")});
  EXPECT_EQ(Names(Invitations(popup)), (Strings{"Ann", "Bob", "Cid"}));

  // Takes the middle row, so removing the first or last by mistake would show in the names left.
  Tap(Child(*Invitations(popup).Items()[1], "Accept"));
  ASSERT_EQ(SentNames(), Strings{"AcceptFriendInvitationReq"});
  EXPECT_EQ(MessageOf<Protocol::AcceptFriendInvitationReq>(*sent[0]).senderid(), "i2");
  Protocol::AcceptFriendInvitationRes accepted;
  accepted.set_senderid("i2");
  AnswerLast(accepted);
  EXPECT_EQ(Names(Invitations(popup)), (Strings{"Ann", "Cid"}));

  // With Bob gone, row 0 is Ann. The refusal that follows must leave both her and Cid in place.
  Invitations(popup).Items()[0]->OnClickReject();
  ASSERT_EQ(SentNames(), Strings{"RejectFriendInvitationReq"});
  RefuseLast(Protocol::InternalError);
  EXPECT_EQ(Names(Invitations(popup)), (Strings{"Ann", "Cid"})) << "a refused answer removes nothing";
}

TEST_F(FriendPopupTest, TheSendPageInvitesTheNameAsTyped) {
  UIFriendPopup& popup = OpenWith({});
  Tap(Child(popup, "UITabItem: 2"));
  auto& page = PageOf<UIFriendPopupContextSendInvitiation>(popup);
  // The empty name is sent as well: the page passes on what the input holds without checking it.
  for (const std::string& typed : {std::string("Rival"), std::string("")}) {
    sent.clear();
    page.targetNameInput->SetText(typed);
    Tap(Child(page, "Send"));
    ASSERT_EQ(SentNames(), Strings{"SendFriendInvitationReq"});
    EXPECT_EQ(MessageOf<Protocol::SendFriendInvitationReq>(*sent[0]).targetname(), typed);
  }
}

TEST_F(FriendPopupTest, AFriendsBattleInvitationClosesThePopupWhenCreated) {
  UIFriendPopup& popup = OpenWith({Friend("f1", "Zed", 1)});
  Tap(Child(*Friends(popup).Items()[0], "Battle"));
  // Unlike the other requests here, this one's name has no "Req" at the end, though its message
  // type does.
  ASSERT_EQ(SentNames(), Strings{"CreateCustomBattle"});
  const auto message = MessageOf<Protocol::CreateCustomBattleReq>(*sent[0]);
  EXPECT_EQ(message.type(), "Dual");
  // The battle is addressed by the friend's name, not by the id "f1".
  EXPECT_EQ(message.targetname(), "Zed");
  // An empty answer is enough: the popup closes on success, whatever the fields hold.
  AnswerLast(Protocol::CreateCustomBattleRes());
  EXPECT_TRUE(popup.IsClosed());
}

TEST_F(FriendPopupTest, BothRowsShowTheProfile) {
  UIFriendPopup& popup = OpenWith({Friend("f1", "Zed", 1)});
  Friends(popup).Items()[0]->OnClickInfo();
  ASSERT_NE(Open<UIUserInfoPopup>(), nullptr);
  EXPECT_EQ(MessageOf<Protocol::GetUserInfoReq>(*sent.at(0)).userid(), "f1");
  Open<UIUserInfoPopup>()->Close();
  // Lets the closed profile go before the second row opens its own.
  harness().Step(2);
  // The profile request was never answered. Left in `sent`, it would break the single request that
  // ShowInvitations expects and be read again as the first entry below.
  sent.clear();

  ShowInvitations(popup, {Invitation("i1", "Ann")});
  Invitations(popup).Items()[0]->OnClickInfo();
  EXPECT_EQ(MessageOf<Protocol::GetUserInfoReq>(*sent.at(0)).userid(), "i1");
}

TEST_F(FriendPopupTest, TheSideMenusLinkOpensIt) {
  // Fills HudLinks::friendPopup, so the popup opens the way the menu opens it and still asks for
  // its list.
  SocialScreens::Install();
  ScreenLinks::Run(HudLinks::friendPopup, "friends");
  EXPECT_NE(Open<UIFriendPopup>(), nullptr);
  EXPECT_EQ(SentNames(), Strings{"GetFriendListReq"});
  // Undoes the static links and scene parts, which would otherwise reach the tests that run
  // afterwards.
  HudLinks::Reset();
  AppScenes::ClearParts();
}

}  // namespace
