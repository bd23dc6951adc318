/*
 * Checks the mail requests: the messages the builders send, and what each answer does to the
 * session, the events, the popups and the analytics. The fixture binds a known player and writes
 * the changes into a journal, so a test states both what happens and in which order. Answers carry
 * new totals while the gold, coin and crystal events carry the difference, so the expected numbers
 * depend on the player bound before the answer. Refused and malformed answers are checked to leave
 * that player untouched.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/events/EventBus.h"
#include "net/GameClient.h"
#include "net/RequestPipeline.h"
#include "net/support/Acks.h"
#include "net/support/JournalTest.h"
#include "net/support/RecordingGameUi.h"
#include "net/support/SessionWorld.h"
#include "platform/sdk/RecordingAnalytics.h"
#include "protocol/MessageCodec.h"

namespace {

using net_test::OkAck;
using net_test::ErrorAck;
using net_test::Bytes;

using Strings = std::vector<std::string>;

// Zero in read makes the mail unread; the tests pass a non-zero number for one that has been read.
Protocol::Mail WireMail(const std::string& id, std::int64_t read = 0) {
  Protocol::Mail mail;
  mail.set_id(id);
  mail.set_title("MAIL_TITLE");
  mail.set_read(read);
  return mail;
}

// A logged-in player with 100 gold, 10 crystal, 5 coin, 3 unread mails and a card of type 101;
// every event and thing shown that a mail answer can cause goes into one journal.
class MailRequestsTest : public JournalTest {
 protected:
  MailRequestsTest() {
    // Binding comes before the subscriptions, and both records are cleared at the end, so a test
    // starts with its own entries only.
    BindPlayer(3);
    EventBus& bus = EventBus::Instance();
    Watch(bus.goldChanged, "gold");
    Watch(bus.coinChanged, "coin");
    Watch(bus.crystalChanged, "crystal");
    Watch(bus.unreadMailsChanged, "unread");
    events.Add(bus.cardUpdated.Subscribe([this](const Core::Card& c) { Note("card " + c._id); }));
    events.Add(bus.mailReaded.Subscribe([this](const Core::Mail& m) { Note("read " + m._id); }));
    events.Add(bus.mailListReceived.Subscribe([this](const std::vector<Core::Mail>& mails) {
      std::string line = "list";
      for (const auto& m : mails) line += " " + m._id;
      Note(line);
    }));
    ui.shown.clear();
    journal.clear();
  }

  // Binds a login with fixed totals over the session. It is called again for each case of the
  // reading table, because every answer there moves the player away from these numbers.
  void BindPlayer(int unreadMails) {
    Protocol::LoginRes login;
    auto& data = *login.mutable_logindata();
    data.mutable_user()->set_id("u-1");
    data.mutable_user()->set_gold(100);
    data.mutable_user()->set_crystal(10);
    data.mutable_user()->set_coin(5);
    // Calling the mutable accessor is enough to make the record present in the message, though it
    // stays empty.
    data.mutable_totalrecord();
    data.mutable_dailyrecord();
    auto& card = *data.add_cards();
    card.set_id("c-1");
    card.set_type(101);
    world.session().Bind(login);
    world.session().SetUnreadMails(unreadMails);
  }

  // The name is captured by copy because the handler outlives this call.
  void Watch(IntEvent& event, std::string name) {
    events.Add(event.Subscribe([this, name](int value) { Note(name + " " + std::to_string(value)); }));
  }

  // Declared before the installer that takes it. Both are set up before the constructor's body, so
  // the recorder is already in place when the player is bound.
  std::shared_ptr<sdk::RecordingAnalytics> analytics = std::make_shared<sdk::RecordingAnalytics>();
  sdk::ScopedService<sdk::Analytics> installAnalytics{analytics};
};

TEST_F(MailRequestsTest, BuildersSendTheirMessageAndKindAndAreReturnedWhenDropped) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<IGameRequest>()> build;
    EventType type;
    bool nonBlock;
    std::string bytes;
  };
  GameClient& client = GameClient::Instance();
  // Listing does not block, while the two kinds of reading do. In the payload 0a is the tag of
  // field 1 and 03 the length of "m-1"; without an id the field is left out.
  const Case cases[] = {
      {"list", [&] { return client.GetMailList(); }, EventType::GetMailListReq, true, ""},
      {"read", [&] { return client.ReadMail("m-1"); }, EventType::ReadMailReq, false, "\x0a\x03m-1"},
      {"read without id", [&] { return client.ReadMail(""); }, EventType::ReadMailReq, false, ""},
      {"read all", [&] { return client.ReadAllMail(); }, EventType::ReadAllMail, false, ""},
  };
  int queued = 0;
  events.Add(EventBus::Instance().requestQueued.Subscribe([&](EventType) { ++queued; }));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto request = c.build();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->Type(), c.type);
    EXPECT_EQ(request->IsNonBlock(), c.nonBlock);
    EXPECT_EQ(request->data, Bytes(c.bytes));
  }
  world.harness.Step();
  EXPECT_EQ(queued, 0) << "no connection: every request is dropped";
}

TEST_F(MailRequestsTest, TheMailListRecountsTheUnreadMails) {
  struct Case {
    const char* name;
    std::vector<Protocol::Mail> mails;
    Strings expected;
  };
  // The count comes from the list itself and not from the 3 held before: only m-2 has been read,
  // which leaves 2. The unread event precedes the list event, and an empty mailbox still raises
  // both.
  const Case cases[] = {
      {"one of three read", {WireMail("m-1"), WireMail("m-2", 1700000000000), WireMail("m-3")},
       {"unread 2", "list m-1 m-2 m-3"}},
      {"empty mailbox", {}, {"unread 0", "list"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    Protocol::GetMaliListRes response;
    for (const auto& mail : c.mails) *response.add_mails() = mail;
    GameRequest::GetMailList request{Protocol::GetMailListReq()};
    Answer(request, OkAck(response));
    EXPECT_EQ(journal, c.expected);
  }
}

// What reading one mail applies, in order, from the player of the fixture (100 gold, 3 unread).
TEST_F(MailRequestsTest, ReadingAMailAppliesItsGrantThenNamesTheMail) {
  struct Case {
    const char* name;
    std::function<void(Protocol::ReadMailRes&)> fill;
    int unreadBefore;
    Strings expected;
    std::vector<sdk::RecordedEvent> analytics;
  };
  // Sets the totals after the read, not the changes: 150 against the player's 100 is journaled as
  // "gold 50". Crystal and coin repeat what the player already has, which raises no event for
  // them.
  auto totals = [](Protocol::ReadMailRes& r, int gold) {
    r.set_gold(gold);
    r.set_crystal(10);
    r.set_coin(5);
  };
  auto grant = [](Protocol::ReadMailRes& r, int category, int point) {
    auto& reward = *r.add_rewards();
    reward.set_category(category);
    reward.set_point(point);
  };
  auto card = [](Protocol::ReadMailRes& r, const char* id, int type) {
    auto& c = *r.add_updatedcards();
    c.set_id(id);
    c.set_type(type);
  };
  // The second number of a reward line matches the number of rewards; the third is 1 where one of
  // the two cards has a type, 205, that the player lacked. The unread count drops by one but not
  // below zero, and its event is raised even if it stays at 0. Gold and crystal changes are logged
  // under an inc or dec name with their sign kept; coin changes are not logged.
  const Case cases[] = {
      {"only gold",
       [&](auto& r) {
         totals(r, 150);
         grant(r, 1, 50);
       },
       3,
       {"gold 50", "unread 2", "reward 0 1 0", "read m-1"},
       {{"inc_gold", {{"read-mail", std::int64_t{50}}}}}},
      {"a hero of a new type and a card of an owned one",
       [&](auto& r) {
         totals(r, 100);
         grant(r, 4, 0);
         grant(r, 4, 0);
         card(r, "c-9", 205);
         card(r, "c-1", 101);
       },
       3,
       {"unread 2", "card c-9", "card c-1", "reward 0 2 1", "read m-1"},
       {}},
      {"no attachments: no popup",
       [&](auto& r) { totals(r, 100); },
       3,
       {"unread 2", "read m-1"},
       {}},
      {"every total changes, coin unlogged",
       [&](auto& r) {
         r.set_gold(90);
         r.set_coin(7);
         r.set_crystal(40);
         grant(r, 3, 30);
       },
       3,
       {"gold -10", "coin 2", "crystal 30", "unread 2", "reward 0 1 0", "read m-1"},
       {{"dec_gold", {{"read-mail", std::int64_t{-10}}}}, {"inc_crystal", {{"read-mail", std::int64_t{30}}}}}},
      {"a stale count stays at zero", [&](auto& r) { totals(r, 100); }, 0, {"unread 0", "read m-1"}, {}},
      // Totals from across the range: the changes wrap as 32-bit counters do.
      {"changes beyond the int range wrap",
       [&](auto& r) {
         // Gold: -2147483648 - 100 is -2147483748, and adding 4294967296 gives 2147483548. Coin,
         // from 5, gives 2147483647 and crystal, from 10, gives 2147483643 in the same way. The
         // wrapped values are positive, so they are logged as increases. A plain signed
         // subtraction would overflow, which C++ leaves undefined.
         r.set_gold(std::numeric_limits<int>::min());
         r.set_coin(-2147483644);
         r.set_crystal(-2147483643);
       },
       3,
       {"gold 2147483548", "coin 2147483647", "crystal 2147483643", "unread 2", "read m-1"},
       {{"inc_gold", {{"read-mail", std::int64_t{2147483548}}}},
        {"inc_crystal", {{"read-mail", std::int64_t{2147483643}}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The clearing must follow the binding, so that whatever binding itself raises is dropped from
    // the record.
    BindPlayer(c.unreadBefore);
    journal.clear();
    analytics->Clear();
    Protocol::ReadMailRes response;
    *response.mutable_mail() = WireMail("m-1", 1700000000000);
    c.fill(response);
    GameRequest::ReadMail request{Protocol::ReadMailReq()};
    Answer(request, OkAck(response));
    EXPECT_EQ(journal, c.expected);
    EXPECT_EQ(analytics->Events(), c.analytics);
  }
}

TEST_F(MailRequestsTest, ReadingAllMailShowsOnePopupAndNamesEveryMailInOrder) {
  Protocol::ReadAllMailRes response;
  for (const char* id : {"m-1", "m-2", "m-3", "m-4", "m-5"}) *response.add_mails() = WireMail(id, 1);
  response.set_gold(130);
  response.set_crystal(10);
  response.set_coin(5);
  // Five rewards of 6 make up the 30 between the player's 100 and the new total of 130.
  for (int i = 0; i < 5; ++i) {
    auto& reward = *response.add_rewards();
    reward.set_category(1);
    reward.set_point(6);
  }
  response.add_addedemotes()->set_type(12);
  GameRequest::ReadAllMail request{Protocol::ReadAllMailReq()};
  Answer(request, OkAck(response));
  EXPECT_EQ(journal, (Strings{"gold 30", "reward 0 5 0", "read m-1", "read m-2", "read m-3", "read m-4", "read m-5"}));
  // Unlike the answer for a single mail, this one neither journals an unread line nor lowers the
  // count.
  EXPECT_EQ(world.session().UnreadMails(), 3) << "the caller empties the count";
  ASSERT_EQ(world.session().Emotes()->size(), 1U);
  EXPECT_EQ(world.session().Emotes()->front().type, 12);
  // The recorder was not cleared after the fixture bound its player, so this also requires that
  // binding logs nothing.
  EXPECT_EQ(analytics->Events(), (std::vector<sdk::RecordedEvent>{{"inc_gold", {{"read-mail", std::int64_t{30}}}}}));
}

// A refused or malformed answer leaves the player's state as it was.
TEST_F(MailRequestsTest, AFailedReadChangesNothing) {
  struct Case {
    const char* name;
    PacketReader ack;
    Strings shown;
  };
  // Gold, a card and a reward are filled in, so anything applied before the missing mail is
  // noticed shows up below as 999 gold or a second card.
  Protocol::ReadMailRes withoutMail;
  withoutMail.set_gold(999);
  withoutMail.add_updatedcards()->set_id("c-9");
  withoutMail.add_rewards()->set_category(1);
  const Case cases[] = {
      {"mail not found", ErrorAck(305), {"alert ERROR_MailNotFound [ctx]"}},
      {"already read", ErrorAck(118), {"alert ERROR_AlreadyReadMail [ctx]"}},
      {"an answer without its mail", OkAck(withoutMail), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    GameRequest::ReadMail request{Protocol::ReadMailReq()};
    // Handed to the pipeline directly and not through Answer: what is shown is read from ui.shown,
    // and the journal has to stay empty.
    RequestPipeline::OnAck(request, c.ack);
    // An empty expectation stands for the malformed answer, where the full wording is left open:
    // exactly one message, naming the absent field.
    if (c.shown.empty()) {
      ASSERT_EQ(ui.shown.size(), 1U);
      EXPECT_NE(ui.shown[0].find("ReadMailRes.mail"), std::string::npos) << ui.shown[0];
    } else {
      EXPECT_EQ(ui.shown, c.shown);
    }
    ui.shown.clear();
    EXPECT_EQ(journal, Strings{});
    EXPECT_EQ(world.session().Gold(), 100);
    EXPECT_EQ(world.session().UnreadMails(), 3);
    EXPECT_EQ(world.session().Cards()->size(), 1U);
    EXPECT_TRUE(analytics->Events().empty());
  }
}

}  // namespace
