/*
 * Drives the name-change and self-introduction popups through a hand-played server conversation: a
 * test opens a popup, types into its input, calls its click handlers and answers the captured
 * request itself. Naming has two stages that share the popup's state: the typed name is verified
 * first, and a change request goes out only while that verification still matches the text.
 * Requests collect in `sent`, so a test clears it before the step whose traffic it counts.
 * Outcomes are read from the popup's labels, the session, the toasts and the event bus.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "foundation/events/EventBus.h"
#include "screens/settings/SettingsWorld.h"
#include "screens/settings/UINameChangePopup.h"
#include "screens/settings/UISelfIntroductionChangePopup.h"

namespace {

class NameChangePopupTest : public SettingsWorld {
 protected:
  // Runs one frame after Show, so checks see the popup as it stands after its first frame and not
  // at the moment of creation.
  UINameChangePopup& OpenPopup() {
    UINameChangePopup& popup = UINameChangePopup::Show();
    harness().Step();
    return popup;
  }
  // Types the name and has the server verify it.
  void Verify(UINameChangePopup& popup, const std::string& name) {
    popup.nameInput->SetText(name);
    popup.OnClickVerify();
    // A failed ASSERT leaves only this helper, which has to return void for that; the calling test
    // runs on.
    ASSERT_FALSE(sent.empty());
    ASSERT_EQ(NameOf(*sent.back()), "VerifyUserNameReq");
    EXPECT_EQ(MessageOf<Protocol::VerifyUserNameReq>(*sent.back()).name(), name);
    // The response has no field set: arriving as a success is enough to pass the name.
    Answer(*sent.back(), Protocol::VerifyUserNameRes());
  }
  static std::string Result(const UINameChangePopup& popup) { return popup.verifyResultText->GetText(); }
  static bool ResultIsAble(const UINameChangePopup& popup) {
    return popup.verifyResultText->GetColor() == popup.ableColor;
  }
  static bool VerifyEnabled(const UINameChangePopup& popup) { return popup.verifyButton->Interactable(); }
};

TEST_F(NameChangePopupTest, TheFirstNamingIsFreeAndCannotBeClosedByItsButton) {
  // The fixture's user id is "u1", so this login has a name equal to its id. The default name
  // "Player" leads to the paid state in the next test.
  Bind("u1");
  UINameChangePopup& popup = OpenPopup();
  EXPECT_TRUE(Shown(popup.freeStateObj));
  EXPECT_FALSE(Shown(popup.payStateObj));
  EXPECT_FALSE(popup.closeButton->GetGameObject().ActiveSelf());
  EXPECT_TRUE(popup.closeWhenClickBackground);
}

TEST_F(NameChangePopupTest, ALaterChangeShowsItsCostAndTheRules) {
  UINameChangePopup& popup = OpenPopup();
  EXPECT_FALSE(Shown(popup.freeStateObj));
  EXPECT_TRUE(Shown(popup.payStateObj));
  EXPECT_TRUE(popup.closeButton->GetGameObject().ActiveSelf());
  EXPECT_EQ(popup.costText->GetText(), "1,500");
  EXPECT_EQ(popup.nameRuleText->GetText(), Localization::Current().GetFormat("CONTEXT_NAME_CHANGE_POPUP_NAME_RULE", 2, 12));
  EXPECT_EQ(popup.nameInput->CharacterLimit(), 12);
  EXPECT_EQ(Result(popup), Text("CONTEXT_VERIFY_NAME_RESULT_NONE"));
  EXPECT_FALSE(ResultIsAble(popup));
  EXPECT_TRUE(VerifyEnabled(popup));
}

TEST_F(NameChangePopupTest, AVerifiedNameChangesAndCostsCrystal) {
  UINameChangePopup& popup = OpenPopup();
  std::vector<std::string> announced;
  // Declared after `announced`, so it goes out of scope first and the handler's reference to the
  // vector stays valid.
  auto listening = EventBus::Instance().avatarNameChanged.Subscribe(
      [&](const Protocol::AvatarNameChangeNotify& change) { announced.push_back(change.id() + ":" + change.name()); });
  Verify(popup, "Hero");
  EXPECT_TRUE(popup.Verified());
  EXPECT_FALSE(VerifyEnabled(popup));
  EXPECT_EQ(Result(popup), Text("CONTEXT_VERIFY_NAME_RESULT_OK"));
  EXPECT_TRUE(ResultIsAble(popup));

  // Drops the verification request, so the change request is the only entry and sits at index 0.
  sent.clear();
  popup.OnClickChange();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(NameOf(*sent[0]), "ChangeNameReq");
  EXPECT_EQ(MessageOf<Protocol::ChangeNameReq>(*sent[0]).name(), "Hero");
  Protocol::ChangeNameRes changed;
  changed.set_name("Hero");
  // The fixture logs in with 3000 crystal. The server answers with the balance left after the 1500
  // cost, and the session takes that number over.
  changed.set_crystal(1500);
  Answer(*sent[0], changed);
  EXPECT_TRUE(popup.IsClosed());
  EXPECT_EQ(session().UserName(), "Hero");
  EXPECT_EQ(session().Crystal(), 1500);
  EXPECT_EQ(announced, std::vector<std::string>{"u1:Hero"});
  EXPECT_EQ(Toasts(), std::deque<std::string>{Text("ALERTER_NAME_CHANGED")});
}

TEST_F(NameChangePopupTest, TheCrystalIsStoredEvenWhenThePopupWentFirst) {
  UINameChangePopup& popup = OpenPopup();
  Verify(popup, "Hero");
  sent.clear();
  popup.OnClickChange();
  popup.CloseByBackground();
  // Two frames let the close finish while the request is still unanswered. From here `popup` may
  // refer to a destroyed object, so only the session is read.
  harness().Step(2);
  Protocol::ChangeNameRes changed;
  changed.set_name("Hero");
  changed.set_crystal(1500);
  Answer(*sent[0], changed);
  EXPECT_EQ(session().Crystal(), 1500);
}

TEST_F(NameChangePopupTest, EditingAfterVerificationAsksForANewOne) {
  UINameChangePopup& popup = OpenPopup();
  Verify(popup, "Hero");
  // Setting the text from code counts as an edit: it drops the verification of "Hero" at once,
  // with no frame in between.
  popup.nameInput->SetText("Hero2");
  EXPECT_FALSE(popup.Verified());
  EXPECT_TRUE(VerifyEnabled(popup));
  EXPECT_EQ(Result(popup), Text("CONTEXT_VERIFY_NAME_RESULT_NONE"));

  sent.clear();
  popup.OnClickChange();
  // The unverified name is stopped in the popup, before any request is made.
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(popup.IsClosed());
  EXPECT_EQ(Toasts(), std::deque<std::string>{Text("ALERTER_NOT_VERIFIED_NAME")});
}

TEST_F(NameChangePopupTest, AnAnswerForANameNoLongerTypedIsDropped) {
  UINameChangePopup& popup = OpenPopup();
  popup.nameInput->SetText("Hero");
  popup.OnClickVerify();
  // The request in flight carries "Hero" while the input now holds "Villain", so even a success
  // must not mark the popup as verified.
  popup.nameInput->SetText("Villain");
  Answer(*sent.back(), Protocol::VerifyUserNameRes());
  EXPECT_FALSE(popup.Verified()) << "only the name typed now may be changed to";
  EXPECT_EQ(Result(popup), Text("CONTEXT_VERIFY_NAME_RESULT_NONE"));
}

TEST_F(NameChangePopupTest, RefusalsAreToldOnTheResultLineOnly) {
  // `context` is the detail the server sends with the refusal, and `shown` is the full text
  // expected on the result line.
  struct Case {
    Protocol::ResponseCode code;
    std::string context;
    std::string shown;
  };
  const Localization& texts = Localization::Current();
  const std::string notAllowed = "CONTEXT_VERIFY_NAME_RESULT_NOT_ALLOWED_CHARACTER";
  // For NotAllowedText, "(.*)" and "(.+)" are each shown as "*", so "(.*)admin(.+)x(.*)" reads
  // "*admin*x*". "gm(.)(+)" contains neither group and stays as it is. NotAllowedCharacter shows
  // its context untouched, even though "(.*)@" contains such a group.
  const std::vector<Case> cases = {
      {Protocol::DupliatedName, "", Text("CONTEXT_VERIFY_NAME_RESULT_DUPLICATED")},
      {Protocol::NotAllowedText, "(.*)admin(.+)x(.*)", texts.GetFormat(notAllowed, "*admin*x*")},
      {Protocol::NotAllowedText, "gm(.)(+)", texts.GetFormat(notAllowed, "gm(.)(+)")},
      {Protocol::NotAllowedCharacter, "(.*)@", texts.GetFormat(notAllowed, "(.*)@")},
      {Protocol::NotAllowedNameLength, "", Text("CONTEXT_VERIFY_NAME_RESULT_NOT_ALLOWED_NAME_LENGTH")},
      {Protocol::InternalError, "boom", Text("CONTEXT_VERIFY_NAME_RESULT_UNKNOWN")},
  };
  UINameChangePopup& popup = OpenPopup();
  popup.nameInput->SetText("Hero");
  // The same popup and name serve every case, so each refusal must leave the verify button usable
  // for the next round.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.context + " " + std::to_string(c.code));
    popup.OnClickVerify();
    const std::string info = nlohmann::json{{"context", c.context}, {"stack", ""}}.dump();
    // The acknowledgement holds the response code first and then the JSON text, which is how the
    // context reaches the popup.
    RequestPipeline::OnAck(*sent.back(),
                           PacketReader(sio::Packet(sio::PacketType::Ack, "", {static_cast<int>(c.code), info})));
    EXPECT_EQ(Result(popup), c.shown);
    EXPECT_FALSE(ResultIsAble(popup));
    EXPECT_TRUE(VerifyEnabled(popup));
    EXPECT_FALSE(popup.Verified());
  }
  EXPECT_TRUE(Toasts().empty());
  EXPECT_EQ(ErrorShown(), "");
}

// Adds nothing to the fixture; the separate type gives these tests a suite name of their own.
class SelfIntroductionPopupTest : public SettingsWorld {};

TEST_F(SelfIntroductionPopupTest, ItStartsFromTheCurrentTextAndStoresTheServersOne) {
  int changed = 0;
  UISelfIntroductionChangePopup& popup = UISelfIntroductionChangePopup::Show([&] { ++changed; });
  harness().Step();
  EXPECT_EQ(popup.messageInput->GetText(), "Hello there");
  EXPECT_EQ(popup.messageInput->CharacterLimit(), 40);
  EXPECT_EQ(popup.descText->GetText(), Localization::Current().GetFormat("CONTEXT_SELF_INTRODUCTION_POPUP_DESC", 40));

  popup.messageInput->SetText("Lane pusher");
  popup.OnClickChange();
  // The request goes out under a name without the "Req" ending that its message type has.
  ASSERT_EQ(NameOf(*sent.back()), "ChangeSelfIntroduction");
  EXPECT_EQ(MessageOf<Protocol::ChangeSelfIntroductionReq>(*sent.back()).msg(), "Lane pusher");
  Refuse(*sent.back(), Protocol::NotAllowedText);
  EXPECT_EQ(changed, 0);
  EXPECT_FALSE(popup.IsClosed()) << "a refusal keeps the text for another try";

  // Sent again without retyping, which works because the refusal left the input as it was.
  popup.OnClickChange();
  Protocol::ChangeSelfIntroductionRes stored;
  stored.set_msg("Lane pusher");
  Answer(*sent.back(), stored);
  EXPECT_EQ(session().SelfIntroduction(), "Lane pusher");
  EXPECT_EQ(changed, 1);
  EXPECT_TRUE(popup.IsClosed());
}

}  // namespace
