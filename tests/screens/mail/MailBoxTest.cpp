/*
 * Tests the mailbox from its list request to the claiming of one mail or all of them. A helper
 * opens the popup and answers its request with mails built for the test; the tests then tap or
 * click, read the requests recorded in sent, and answer or refuse them by hand. What they compare
 * is the titles still listed and the session's unread count, which are updated by the answer and
 * not by the click.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/startup/AppScenes.h"
#include "app/ui/ScreenLinks.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizationUtils.h"
#include "net/Session.h"
#include "screens/mail/MailScreens.h"
#include "screens/mail/UIMailBoxPopup.h"
#include "screens/mail/UIMailPopup.h"
#include "screens/modes/ModesWorld.h"

namespace {

using Strings = std::vector<std::string>;

// The mode popups' headless main scene with the mail popups in it.
class MailBoxTest : public ModesWorld {
 protected:
  // Templates are registered before a test shows a popup. Mail times are set relative to this one
  // reading of the server's clock, in milliseconds.
  MailBoxTest() {
    MailScreens::RegisterTemplates();
    now = session().GetCurrentServerTick();
  }

  // An unread mail has 0 as its read time, and an expiry of -1 means it does not expire. Each mail
  // was created three hours ago and carries 1,500 gold, so tests can check both without stating
  // them.
  Protocol::Mail Mail(const std::string& id, const std::string& title, std::int64_t expireTime, std::int64_t read = 0) {
    Protocol::Mail mail;
    mail.set_id(id);
    mail.set_title(title);
    mail.set_message("message of " + id);
    mail.set_sendername("Admin");
    mail.set_created(now - 3 * 3600 * 1000LL);
    mail.set_expiretime(expireTime);
    mail.set_read(read);
    auto& gold = *mail.add_attachments();
    gold.set_category(static_cast<int>(GameResourceCategory::Gold));
    gold.set_point(1500);
    return mail;
  }

  // Opens the mailbox and answers its list request with the mails.
  UIMailBoxPopup& OpenWith(const std::vector<Protocol::Mail>& mails) {
    UIMailBoxPopup& popup = UIMailBoxPopup::Show();
    // EXPECT and not ASSERT, because the function has to return a popup.
    EXPECT_EQ(SentNames(), Strings{"GetMailListReq"});
    Protocol::GetMaliListRes list;
    for (const auto& mail : mails) *list.add_mails() = mail;
    Answer(*sent.back(), list);
    // Clearing the list request lets the tests treat sent[0] as the first request of their own
    // action.
    sent.clear();
    return popup;
  }

  static Strings Titles(const UIMailBoxPopup& popup) {
    Strings titles;
    for (const UIMailListItem* item : popup.mailList->Items()) titles.push_back(item->titleText->GetText());
    return titles;
  }
  Strings SentNames() const {
    Strings names;
    for (const auto& request : sent) names.push_back(NameOf(*request));
    return names;
  }
  static bool EmptyShown(const UIMailBoxPopup& popup) { return popup.mailList->emptyStateObj->ActiveSelf(); }

  std::int64_t now = 0;
};

// The ids run b, a, so sorting by id would swap the rows and fail. The second mail was read a
// second ago, which leaves one unread. Its expiry of -1 gives the unlimited text, while the first
// has two hours and five minutes left.
TEST_F(MailBoxTest, ListsTheMailsInTheServersOrderWithTheirSenderAndTimeLeft) {
  UIMailBoxPopup& popup = OpenWith({Mail("b", "Second by id", now + (2 * 3600 + 5 * 60) * 1000LL),
                                    Mail("a", "First by id", -1, now - 1000)});
  EXPECT_EQ(Titles(popup), (Strings{"Second by id", "First by id"})) << "no sorting on the client";
  const auto items = popup.mailList->Items();
  EXPECT_EQ(items[0]->senderText->GetText(), "Admin");
  EXPECT_EQ(items[0]->expireTimeText->GetText(), Localization::Current().GetFormat("EXPIRE_TIME_HOUR_MIN", 2, 5));
  EXPECT_EQ(items[1]->expireTimeText->GetText(), Text("EXPIRE_INFINITE"));
  EXPECT_EQ(session().UnreadMails(), 1);
  EXPECT_FALSE(EmptyShown(popup));
}

// The second row is tapped so that a claim which took the first mail by mistake would show up in
// the request's id.
TEST_F(MailBoxTest, ATappedMailOpensAndItsReceiveClaimsExactlyThatMail) {
  UIMailBoxPopup& popup = OpenWith({Mail("m1", "One", -1), Mail("m2", "Two", -1)});
  Tap(popup.mailList->Items()[1]->GetGameObject());
  UIMailPopup* mail = Open<UIMailPopup>();
  ASSERT_NE(mail, nullptr);
  EXPECT_EQ(mail->titleText->GetText(), "Two");
  EXPECT_EQ(mail->msgText->GetText(), "message of m2");
  EXPECT_EQ(mail->senderText->GetText(), "Admin");
  EXPECT_EQ(mail->receiveTimeText->GetText(), LocalizationUtils::MakeAgoTime(now - 3 * 3600 * 1000LL));
  ASSERT_EQ(mail->attachmentList->Count(), 1u);
  EXPECT_EQ(mail->attachmentList->Items()[0]->Source().point, 1500);

  mail->OnClickReceive();
  EXPECT_TRUE(mail->IsClosed()) << "the popup closes before its request goes out";
  ASSERT_EQ(SentNames(), Strings{"ReadMailReq"});
  EXPECT_EQ(MessageOf<Protocol::ReadMailReq>(*sent[0]).mailid(), "m2");

  // The answer returns the mail with a read time. That removes the row and takes the unread count
  // from 2 to 1, which the click alone does not do.
  Protocol::ReadMailRes read;
  *read.mutable_mail() = Mail("m2", "Two", -1, now);
  Answer(*sent[0], read);
  EXPECT_EQ(Titles(popup), Strings{"One"});
  EXPECT_EQ(session().UnreadMails(), 1);
}

TEST_F(MailBoxTest, ARefusedClaimLeavesTheMailListed) {
  UIMailBoxPopup& popup = OpenWith({Mail("m1", "One", -1)});
  // The mail popup is shown straight from the row's data, without a tap, as the refusal is what
  // matters here.
  UIMailPopup::Show(popup.mailList->Items()[0]->Source()).OnClickReceive();
  ASSERT_EQ(SentNames(), Strings{"ReadMailReq"});
  Refuse(*sent[0], Protocol::AlreadyCompletedMission);
  EXPECT_EQ(Titles(popup), Strings{"One"});
  EXPECT_EQ(Toasts(), std::deque<std::string>{Text("ERROR_AlreadyCompletedMission")});
}

// Three mails are listed and the answer names two. The rows follow the names in the answer, but
// the unread count drops to zero whatever it names.
TEST_F(MailBoxTest, ReadAllRemovesTheMailsNamedAndClearsTheUnreadCount) {
  UIMailBoxPopup& popup = OpenWith({Mail("m1", "One", -1), Mail("m2", "Two", -1), Mail("m3", "Three", -1)});
  ASSERT_EQ(session().UnreadMails(), 3);
  popup.OnClickReadAll();
  ASSERT_EQ(SentNames(), Strings{"ReadAllMail"});
  Protocol::ReadAllMailRes all;
  *all.add_mails() = Mail("m1", "One", -1, now);
  *all.add_mails() = Mail("m3", "Three", -1, now);
  Answer(*sent[0], all);
  EXPECT_EQ(Titles(popup), Strings{"Two"}) << "a mail the answer does not name stays";
  EXPECT_EQ(session().UnreadMails(), 0) << "even though the answer named fewer mails than were listed";
}

TEST_F(MailBoxTest, ReadAllOfAnEmptyMailboxOnlyTellsThePlayer) {
  UIMailBoxPopup& popup = OpenWith({Mail("m1", "One", -1)});
  popup.OnClickReadAll();
  Protocol::ReadAllMailRes all;
  *all.add_mails() = Mail("m1", "One", -1, now);
  Answer(*sent[0], all);
  // The first round empties the mailbox and leaves its request in sent; without this line the
  // check that the second click sends nothing would fail.
  sent.clear();
  EXPECT_TRUE(EmptyShown(popup));

  popup.OnClickReadAll();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(Toasts(), std::deque<std::string>{Text("ALERTER_EMPTY_MAILBOX")});
}

// The answer arrives after the popup is gone, so the count has to be cleared by something that
// outlives it. The two steps let the close finish, and popup must not be used after them.
TEST_F(MailBoxTest, ReadAllClearsTheCountAlsoWhenTheMailboxClosedBeforeTheAnswer) {
  UIMailBoxPopup& popup = OpenWith({Mail("m1", "One", -1), Mail("m2", "Two", -1)});
  popup.OnClickReadAll();
  popup.Close();
  harness().Step(2);
  Protocol::ReadAllMailRes all;
  *all.add_mails() = Mail("m1", "One", -1, now);
  Answer(*sent[0], all);
  EXPECT_EQ(session().UnreadMails(), 0);
}

TEST_F(MailBoxTest, TheInstalledLinkOpensTheMailboxAndAsksForTheList) {
  MailScreens::Install();
  ScreenLinks::Run(ScreenLinks::mailBoxPopup, "mailbox");
  // These are EXPECTs, so a failure still reaches ClearParts and the installed parts do not carry
  // over into the next test.
  EXPECT_NE(Open<UIMailBoxPopup>(), nullptr);
  EXPECT_EQ(SentNames(), Strings{"GetMailListReq"});
  AppScenes::ClearParts();
}

}  // namespace
