/*
 * Tests three popups about players: the profile of another player, the report form and the avatar
 * choice. A test opens a popup directly or through the link that ProfileScreens::Install sets,
 * acts on its widgets, checks the request in sent and then plays the server with AnswerLast or
 * RefuseLast. Those two demand exactly one pending request and empty sent, so later checks see
 * only what was sent afterwards. Tests that call Install also clear the scene parts at their end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/hud/HudLinks.h"
#include "app/ui/UIMessagePopup.h"
#include "foundation/events/EventBus.h"
#include "screens/profile/ProfileTexts.h"
#include "screens/profile/ProfileWorld.h"
#include "screens/profile/UIAvatarChangePopup.h"
#include "screens/profile/UIUserInfoPopup.h"
#include "screens/profile/UIUserReportPopup.h"
#include "screens/results/ResultLinks.h"

namespace {

using Strings = std::vector<std::string>;

class UserInfoPopupTest : public ProfileWorld {
 protected:
  static Protocol::GetUserInfoRes Info(int rank) {
    Protocol::GetUserInfoRes info;
    info.set_name("Rival");
    info.set_win(12);
    info.set_lose(7);
    info.set_lp(1530);
    info.set_rank(rank);
    info.set_selfintroduction("hello <b>there</b>");
    // The two cards cost 2 and 4 in the balance data, which gives the average of 3.0 that the test
    // expects.
    for (int type : {Knight, Fireball}) {
      auto& card = *info.add_cards();
      card.set_id("c" + std::to_string(type));
      card.set_type(type);
      card.set_level(2);
    }
    return info;
  }
};

TEST_F(UserInfoPopupTest, ShowsTheProfileTheServerSends) {
  struct Case {
    const char* name;
    int rank;
    std::string rankText;
    bool icon;
  };
  // Rank 0 means unranked and has a text of its own. Rank 40 still shows its number but has no
  // picture, so the icon must be hidden as well as empty.
  const Case cases[] = {
      {"ranked with an icon", 2, Localization::Current().GetFormat("CONTEXT_RANK_TEXT", 2), true},
      {"ranked past the icons", 40, Localization::Current().GetFormat("CONTEXT_RANK_TEXT", 40), false},
      {"unranked", 0, Text("CONTEXT_OUTSIDE_RANK"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UIUserInfoPopup::Show("rival-id");
    ASSERT_EQ(SentNames(), Strings{"GetUserInfo"});
    EXPECT_EQ(MessageOf<Protocol::GetUserInfoReq>(*sent[0]).userid(), "rival-id");
    AnswerLast(Info(c.rank));
    harness().StepSeconds(1.0);  // the lazy card fill
    UIUserInfoPopup& popup = *Open<UIUserInfoPopup>();
    EXPECT_EQ(popup.nameText->GetText(), "Rival");
    EXPECT_EQ(popup.rankText->GetText(), c.rankText);
    EXPECT_EQ(popup.lpText->GetText(), "1530LP");
    EXPECT_EQ(popup.statsText->GetText(), Localization::Current().GetFormat("CONTEXT_STATS_TEXT", 12, 7));
    EXPECT_EQ(popup.selfIntroductionText->GetText(), "hello <b>there</b>");
    // Rich text must stay off so that tags typed by another player appear as plain characters.
    EXPECT_FALSE(popup.selfIntroductionText->RichText());
    EXPECT_EQ(popup.avgCostText->GetText(), Localization::Current().GetFormat("CONTEXT_AVERAGE_COST", 3.0f));
    EXPECT_EQ(Shown(&popup.rankIcon->GetGameObject()), c.icon);
    EXPECT_EQ(popup.rankIcon->GetSprite() != nullptr, c.icon);
    ASSERT_EQ(popup.cardList->Count(), 2u);
    EXPECT_EQ(popup.cardList->Items()[1]->Source().type, Fireball);
    popup.Close();
    // Lets the closed popup go before the next case looks one up by its type.
    harness().Step(2);
  }
}

TEST_F(UserInfoPopupTest, TheRankListsLinkOpensTheProfileOfItsRow) {
  ProfileScreens::Install();
  ScreenLinks::Run<const std::string&>(ScreenLinks::userInfoPopup, "profile", "row-id");
  EXPECT_NE(Open<UIUserInfoPopup>(), nullptr);
  EXPECT_EQ(MessageOf<Protocol::GetUserInfoReq>(*sent.at(0)).userid(), "row-id");
  AppScenes::ClearParts();
}

TEST_F(UserInfoPopupTest, ARefusedProfileClosesThePopupAndStillTellsWhy) {
  UIUserInfoPopup::Show("gone");
  RefuseLast(Protocol::UserNotFound);
  // No frame has run since the refusal, so the popup may be gone already or only marked closed;
  // both count.
  EXPECT_TRUE(Open<UIUserInfoPopup>() == nullptr || Open<UIUserInfoPopup>()->IsClosed());
  EXPECT_EQ(Toasts(), std::deque<std::string>{Text("ERROR_UserNotFound")});
}

class UserReportPopupTest : public ProfileWorld {
 protected:
  UIUserReportPopup& OpenReport() {
    UIUserReportPopup::Show("bad-id", "Bad Guy", "you are all noobs");
    return *Open<UIUserReportPopup>();
  }
  // Reads the mark from each row's own state object and not from the list's selection, so a row
  // left marked after a change would show up as a second entry.
  static Strings Marked(const UIUserReportPopup& popup) {
    Strings marked;
    for (const auto* item : popup.reasonList->Items()) {
      if (item->selectedStateObj->ActiveSelf()) marked.push_back(item->Source());
    }
    return marked;
  }
};

TEST_F(UserReportPopupTest, ListsTheThreeReasonsWithTheFirstChosen) {
  UIUserReportPopup& popup = OpenReport();
  EXPECT_EQ(popup.titleText->GetText(), "Bad Guy");
  Strings keys, texts;
  for (const auto* item : popup.reasonList->Items()) {
    keys.push_back(item->Source());
    texts.push_back(item->reasonText->GetText());
  }
  EXPECT_EQ(keys,
            (Strings{"USER_REPORT_REASON_CHEAT", "USER_REPORT_REASON_ABUSE", "USER_REPORT_REASON_TOO_MANY_CHAT"}));
  EXPECT_EQ(texts[1], Text("USER_REPORT_REASON_ABUSE"));
  EXPECT_EQ(Marked(popup), Strings{"USER_REPORT_REASON_CHEAT"});

  Tap(popup.reasonList->Items()[2]->GetGameObject());
  EXPECT_EQ(Marked(popup), Strings{"USER_REPORT_REASON_TOO_MANY_CHAT"});
}

TEST_F(UserReportPopupTest, OnlyAYesSendsTheChosenReasonAndTheReportedLine) {
  UIUserReportPopup& popup = OpenReport();
  // The choice must survive the No below: the second click on report still sends this reason.
  popup.reasonList->Select(*popup.reasonList->Items()[1]);
  popup.OnClickReport();
  UIMessagePopup* question = Open<UIMessagePopup>();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->msgText->GetText(),
            Localization::Current().GetFormat("CONTEXT_MESSAGE_POPUP_REPORT_USER", "Bad Guy"));
  question->OnClickNo();
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(popup.IsClosed());
  // The next lookup goes by type, so the answered question gets two frames to go before a new one
  // opens.
  harness().Step(2);

  popup.OnClickReport();
  Open<UIMessagePopup>()->OnClickYes();
  ASSERT_EQ(SentNames(), Strings{"ReportUser"});
  const auto report = MessageOf<Protocol::ReportUserReq>(*sent[0]);
  EXPECT_EQ(report.userid(), "bad-id");
  EXPECT_EQ(report.reason(), "USER_REPORT_REASON_ABUSE");
  EXPECT_EQ(report.metadata(), "you are all noobs");
  AnswerLast(Protocol::ReportUserRes());
  EXPECT_TRUE(popup.IsClosed());
  EXPECT_EQ(Toasts(), std::deque<std::string>{Text("ALERTER_REPORT_USER_SUCCESS")});
}

TEST_F(UserReportPopupTest, ARefusedReportLeavesThePopupOpen) {
  UIUserReportPopup& popup = OpenReport();
  popup.OnClickReport();
  Open<UIMessagePopup>()->OnClickYes();
  RefuseLast(Protocol::InternalError);
  EXPECT_FALSE(popup.IsClosed());
}

TEST_F(UserReportPopupTest, TheResultPopupsLinkReportsTheBattle) {
  ProfileScreens::Install();
  // The third argument ends up unchanged in the metadata of the request, here a battle instead of
  // a chat line.
  ResultLinks::userReportPopup("rival-id", "Rival", "battle-7");
  UIUserReportPopup& popup = *Open<UIUserReportPopup>();
  popup.OnClickReport();
  Open<UIMessagePopup>()->OnClickYes();
  EXPECT_EQ(MessageOf<Protocol::ReportUserReq>(*sent.at(0)).metadata(), "battle-7");
  ResultLinks::Reset();
  AppScenes::ClearParts();
}

class AvatarChangePopupTest : public ProfileWorld {
 protected:
  // Of the four cards two are heroes. The spell and type 999, which the balance document does not
  // hold, must be left out, so the list has Archer at index 0 and Knight at index 1.
  AvatarChangePopupTest() {
    session().UpdateCards({Core::Card{"c1", "u1", Fireball, 1, 0}, Core::Card{"c2", "u1", Archer, 1, 0},
                           Core::Card{"c3", "u1", Knight, 3, 0}, Core::Card{"c4", "u1", 999, 1, 0}});
  }
  UIAvatarChangePopup& OpenAvatars() {
    UIAvatarChangePopup::Show();
    harness().StepSeconds(1.0);  // the lazy fill
    return *Open<UIAvatarChangePopup>();
  }
  // Carries the same avatar that the test picks, so only the user id can tell the player's own
  // change from someone else's.
  static Protocol::AvatarChangeNotify Change(const std::string& userId) {
    Protocol::AvatarChangeNotify change;
    change.set_id(userId);
    change.set_avatar(Knight);
    return change;
  }
};

TEST_F(AvatarChangePopupTest, ListsOnlyTheOwnedHeroesInTheSessionsOrder) {
  UIAvatarChangePopup& popup = OpenAvatars();
  std::vector<int> types;
  for (const auto* item : popup.avatarList->Items()) types.push_back(item->Source().type);
  EXPECT_EQ(types, (std::vector<int>{Archer, Knight})) << "no spell, no card the balance data lacks";
}

TEST_F(AvatarChangePopupTest, TheChosenHeroIsSentAndOnlyTheOwnChangeCloses) {
  UIAvatarChangePopup& popup = OpenAvatars();
  popup.OnClickChange();
  EXPECT_TRUE(sent.empty()) << "nothing chosen";

  ASSERT_TRUE(popup.avatarList->Select(1));
  popup.OnClickChange();
  ASSERT_EQ(SentNames(), Strings{"ChangeAvatarReq"});
  EXPECT_EQ(MessageOf<Protocol::ChangeAvatarReq>(*sent[0]).avatar(), Knight);

  // Raised while the player's own request is still unanswered, when a popup that ignored the id
  // would close on it.
  EventBus::Instance().avatarChanged.Raise(Change("someone-else"));
  EXPECT_FALSE(popup.IsClosed()) << "another player's change in the lobby";
  Protocol::ChangeAvatarRes changed;
  changed.set_avatar(Knight);
  AnswerLast(changed);
  EXPECT_TRUE(popup.IsClosed());
  EXPECT_EQ(session().Avatar(), Knight);
}

TEST_F(AvatarChangePopupTest, TheHudsLinkOpensIt) {
  ProfileScreens::Install();
  ScreenLinks::Run(HudLinks::avatarChangePopup, "avatars");
  EXPECT_NE(Open<UIAvatarChangePopup>(), nullptr);
  // The links and the scene parts outlive the fixture, so the test undoes the installation itself.
  HudLinks::Reset();
  AppScenes::ClearParts();
}

}  // namespace
