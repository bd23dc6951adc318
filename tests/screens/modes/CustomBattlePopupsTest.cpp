/*
 * Tests both ends of a custom battle invitation: sending one by player name, and accepting or
 * rejecting one that came in. A test opens the popup, taps a button through pointer events,
 * inspects the request caught in `sent` and feeds back an answer or a refusal by hand. Cases in a
 * loop share one scene, so they clear `sent` before acting and let two seconds pass at the end,
 * which takes the toasts away.
 */
#include <gtest/gtest.h>

#include <string>

#include "screens/modes/ModesWorld.h"
#include "screens/modes/UICustomBattleInvitePopup.h"
#include "screens/modes/UICustomGameInviteAcceptPopup.h"

namespace {

using TextQueue = std::deque<std::string>;

class InvitePopupTest : public ModesWorld {
 protected:
  // Types the name into the open invitation popup and taps its send button.
  UICustomBattleInvitePopup& Send(const std::string& name) {
    UICustomBattleInvitePopup& popup = UICustomBattleInvitePopup::Show();
    popup.inputTarget->SetText(name);
    Tap(Child(popup, "Send"));
    return popup;
  }
};

// The popup stops two of these inputs itself, the empty name and the exact match with "Player".
// The match is case-sensitive and nothing is trimmed, so "player" and three blanks go out and are
// left to the server.
TEST_F(InvitePopupTest, OnlyAnotherPlayersNameReachesTheServerAsTyped) {
  struct Case {
    const char* name;
    std::string typed;
    const char* toast;  // null: sent
  };
  const Case cases[] = {
      {"nothing typed", "", "ALERTER_EMPTY_NAME"},
      {"one's own name", "Player", "ALERTER_MY_NAME"},
      {"one's own name in other letters", "player", nullptr},
      {"blanks", "   ", nullptr},
      {"a Korean name", "한글이름", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sent.clear();
    UICustomBattleInvitePopup& popup = Send(c.typed);
    if (c.toast) {
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(Toasts(), TextQueue{Text(c.toast)});
    } else {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(NameOf(*sent[0]), "CreateCustomBattle");
      const auto message = MessageOf<Protocol::CreateCustomBattleReq>(*sent[0]);
      EXPECT_EQ(message.type(), "Dual");
      EXPECT_EQ(message.targetname(), c.typed);
    }
    EXPECT_FALSE(popup.IsClosed());
    harness().StepSeconds(2.0);  // the toasts go
  }
}

// An unknown player gets this popup's own toast, the other refusal the common error text. Neither
// closes the popup, so the name can be corrected.
TEST_F(InvitePopupTest, TheAnswerClosesOnSuccessAndLeavesItOpenForAnotherTry) {
  struct Case {
    const char* name;
    Protocol::ResponseCode code;
    std::string toast;
    bool closed;
  };
  const Case cases[] = {
      {"sent", Protocol::Ok, Text("ALERTER_SENT_CUSTOM_BATTLE_INVITATION"), true},
      {"no such player", Protocol::UserNotFound, Text("ALERTER_USER_NOT_FOUND"), false},
      {"any other refusal", Protocol::TooFastRequest, Text("ERROR_TooFastRequest"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sent.clear();
    int created = 0;
    // The handle is kept for the whole case and is destroyed before `created`, which the lambda
    // holds by reference.
    const auto listening = EventBus::Instance().customBattleCreated.Subscribe([&created] { ++created; });
    UICustomBattleInvitePopup& popup = Send("Rival");
    ASSERT_EQ(sent.size(), 1u);
    if (c.code == Protocol::Ok) {
      Answer(*sent[0], Protocol::CreateCustomBattleRes());
    } else {
      Refuse(*sent[0], c.code);
    }
    EXPECT_EQ(Toasts(), TextQueue{c.toast});
    EXPECT_EQ(popup.IsClosed(), c.closed);
    EXPECT_EQ(created, c.code == Protocol::Ok ? 1 : 0);
    popup.Close();
    harness().StepSeconds(2.0);
  }
}

class AcceptPopupTest : public ModesWorld {};

TEST_F(AcceptPopupTest, AskingNamesTheInviterAndAShowWhileOpenAsksAgain) {
  UICustomGameInviteAcceptPopup& popup = UICustomGameInviteAcceptPopup::Show("b-1", "Kim");
  EXPECT_EQ(popup.msgText->GetText(), Localization::Current().GetFormat("CONTEXT_ASK_ACCEPT_CUSTOM_BATTLE", "Kim"));
  // The comparison above would pass even if the localized text had no place for the name, so the
  // name is looked for as well.
  EXPECT_NE(popup.msgText->GetText().find("Kim"), std::string::npos);
  // The open popup is reused: the same object, now with a new battle id and name.
  EXPECT_EQ(&UICustomGameInviteAcceptPopup::Show("b-2", "<b>Lee</b>"), &popup);
  EXPECT_EQ(popup.BattleId(), "b-2");
  EXPECT_NE(popup.msgText->GetText().find("<b>Lee</b>"), std::string::npos);
  EXPECT_FALSE(popup.msgText->RichText()) << "a player's name is shown as typed";
  EXPECT_TRUE(sent.empty());
}

TEST_F(AcceptPopupTest, EitherAnswerGoesWithTheBattleAndAnyReplyClosesThePopup) {
  struct Case {
    const char* button;
    const char* request;
    bool accepted;
  };
  const Case cases[] = {{"Accept", "JoinCustomBattle", true},    {"Accept", "JoinCustomBattle", false},
                        {"Reject", "RejectCustomBattleInvite", true}, {"Reject", "RejectCustomBattleInvite", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + (c.accepted ? " answered" : " refused"));
    sent.clear();
    UICustomGameInviteAcceptPopup& popup = UICustomGameInviteAcceptPopup::Show("b-7", "Kim");
    Tap(Child(popup, c.button));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(NameOf(*sent[0]), c.request);
    // A rejection is parsed as a join request too, which works as long as both messages keep the
    // battle id in the same field.
    EXPECT_EQ(MessageOf<Protocol::JoinCustomBattleReq>(*sent[0]).battleid(), "b-7") << "both carry only the id";
    EXPECT_FALSE(popup.IsClosed()) << "open until the server answers";
    if (c.accepted) {
      Answer(*sent[0], Protocol::JoinCustomBattleRes());
      EXPECT_TRUE(Toasts().empty());
    } else {
      Refuse(*sent[0], Protocol::UserNotFound);
      EXPECT_EQ(Toasts(), TextQueue{Text("ERROR_UserNotFound")}) << "the common handling tells why";
    }
    EXPECT_TRUE(popup.IsClosed());
    harness().StepSeconds(2.0);
  }
}

TEST_F(AcceptPopupTest, TheBannersLinkOpensItAndTheBackgroundDismissesItWithoutAnAnswer) {
  GameModeScreens::Install();
  // The template arguments are spelled out because the literals would otherwise be deduced as char
  // arrays, not as the string references named here. Install comes first because the fixture has
  // reset the links.
  ScreenLinks::Run<const std::string&, const std::string&>(ScreenLinks::customGameInviteAcceptPopup,
                                                           "the invitation popup", "b-3", "Kim");
  UICustomGameInviteAcceptPopup* popup = Open<UICustomGameInviteAcceptPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->BattleId(), "b-3");
  popup->CloseByBackground();
  EXPECT_TRUE(popup->IsClosed());
  EXPECT_TRUE(sent.empty());
}

}  // namespace
