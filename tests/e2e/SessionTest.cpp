/*
 * Follows a login answer from the test server through the request pipeline into the client's
 * Session, once complete and once without its user. LoginWith scripts the answer, connects, pushes
 * a BindingLogin and waits until the journal's last entry says it was processed; that entry comes
 * for a failed handling too, so both tests share the helper. The tests then read the session, the
 * credential store and what the game UI was asked to show.
 */
#include <memory>
#include <string>
#include <vector>

#include "e2e/PipelineClientTest.h"
#include "foundation/localization/Localization.h"
#include "net/RequestPipeline.h"
#include "net/support/RecordingCredentialStore.h"

namespace e2e {
namespace {

using Strings = std::vector<std::string>;

// As far as the login handler goes with the session: bind, notices, clock.
class BindingLogin final : public GameRequestBase<Protocol::LoginReq, Protocol::LoginRes> {
 public:
  BindingLogin() : GameRequestBase(Protocol::LoginReq()) {}
  EventType Type() const override { return EventType::LoginReq; }

 protected:
  // Bind comes first: when it fails over an incomplete answer, the error is reported by the
  // pipeline.
  bool HandleSuccess(const Protocol::LoginRes& response) override {
    Session& session = Session::Require();
    session.Bind(response);
    session.SetNotices(std::make_shared<std::vector<std::string>>(response.notices().begin(), response.notices().end()));
    session.SyncTick(response.time());
    return true;
  }
};

class SessionE2eTest : public PipelineClientTest {
 protected:
  // The store is static and would otherwise be carried into the next test.
  void TearDown() override { Session::SetCredentialStore(nullptr); }

  // Logs in with this login data and waits for the answer to be handled.
  void LoginWith(const nlohmann::json& loginData) {
    // The scenario has to be in place before the request is pushed. The time is written as a
    // string, the form protobuf's JSON mapping uses for 64-bit integers.
    server->SetScenario({{"rules",
                          {{{"request", "LoginReq"},
                            {"reply",
                             {{"body",
                               {{"loginData", loginData},
                                {"serverName", "Test-1"},
                                {"time", "1800000000000"},
                                {"notices", {"hello"}}}}}}}}}});
    ConnectAndWait();
    requests->Push(std::make_shared<BindingLogin>());
    ASSERT_TRUE(PumpUntil([&] { return !journal.empty() && journal.back() == "processed LoginReq"; }));
  }
};

TEST_F(SessionE2eTest, ALoginResponseFromTheServerFillsTheSession) {
  auto store = std::make_shared<RecordingCredentialStore>();
  store->linked = {FirebaseAuthProvider::Apple};
  Session::SetCredentialStore(store);
  // The user's name is the same as the id, which the session treats as having no name yet. The
  // deck and the preferred cards are listed out of sorted order, so the checks below also show
  // that the order is kept.
  LoginWith({{"user", {{"id", "u-1"}, {"name", "u-1"}, {"gold", 120}, {"preferredCards", {3, 1}}}},
             {"accountBinds", {{{"authType", 3}, {"authId", "fb-1"}, {"authToken", "tok"}}}},
             {"cards", {{{"id", "c-1"}, {"type", 101}, {"level", 2}}, {{"id", "c-2"}, {"type", 102}}}},
             {"decks", {{{"slot", 0}, {"cards", {"c-2", "c-1"}}}}},
             {"totalRecord", {{"playCount", 40}}},
             {"dailyRecord", {{"expireTime", "1800000360000"}}},
             {"eventMissionRecords", {{{"eventId", 7}, {"completedMissionIds", {70}}}}}});

  const Session& session = Session::Require();
  EXPECT_TRUE(gameUi.shown.empty());
  EXPECT_TRUE(session.IsBinded());
  EXPECT_EQ(session.ServerName(), "Test-1");
  EXPECT_EQ(session.UserId(), "u-1");
  EXPECT_TRUE(session.IsEmptyName());
  EXPECT_EQ(session.Gold(), 120);
  EXPECT_EQ(session.PreferredCards().Items(), (std::vector<int>{3, 1}));
  ASSERT_EQ(session.Cards()->size(), 2u);
  EXPECT_EQ(session.FindCardByType(101).level, 2);
  EXPECT_EQ(Session::Require().GetDeck(0).cards.Items(), (Strings{"c-2", "c-1"}));
  EXPECT_EQ(session.TotalRecord().playCount, 40);
  EXPECT_EQ(session.DailyRecord().expireTime, 1800000360000);
  // The mission comes before the event in the arguments: mission 70 of event 7.
  EXPECT_TRUE(session.IsCompletedMission(MissionCategory::Event, 70, 7));
  EXPECT_EQ(*session.Notices(), (Strings{"hello"}));
  EXPECT_EQ(session.GetContext().serverTick, 1800000000000);
  // The login data carries no provider; Apple comes from the store's `linked` list. The authType 3
  // of the answer is saved as AuthType::Firebase.
  EXPECT_EQ(store->saved, (std::vector<RecordingCredentialStore::Saved>{
                              {AuthType::Firebase, "fb-1", "tok", FirebaseAuthProvider::Apple}}));

  // A new connection starts from an empty session.
  Client().Connect();
  // Checked without pumping, so the session has to be emptied within Connect itself, not when the
  // connection is up.
  EXPECT_FALSE(Session::Require().IsBinded());
}

TEST_F(SessionE2eTest, ALoginResponseWithoutItsUserIsReportedAndBindsNothing) {
  LoginWith({{"totalRecord", {{"playCount", 1}}}, {"dailyRecord", {{"playCount", 1}}}});
  ASSERT_EQ(gameUi.shown.size(), 1u);
  const std::string processing =
      Localization::Current().GetFormat(RequestPipeline::ProcessingErrorKey, "LoginReq", "", "");
  // Only the text up to and including the first newline is compared, since the details after it
  // depend on the failure. If the text had no newline, npos + 1 would wrap to 0 and just "error "
  // would be compared.
  EXPECT_TRUE(gameUi.shown[0].starts_with("error " + processing.substr(0, processing.find('\n') + 1))) << gameUi.shown[0];
  // The details name the missing field, which tells this failure from others in the same handler.
  EXPECT_NE(gameUi.shown[0].find("UserLoginData.user"), std::string::npos) << gameUi.shown[0];
  EXPECT_FALSE(Session::Require().IsBinded());
}

}  // namespace
}  // namespace e2e
