#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/startup/AppBootstrap.h"
#include "e2e/support/AppTest.h"
#include "foundation/core/Mail.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizationUtils.h"
#include "net/Session.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Text.h"
#include "screens/mail/UIMailListItem.h"
#include "screens/mail/UIMailPopup.h"

namespace e2e {
namespace {

// The end of a season as a player meets it in the shipped client. No season ends within a test by
// itself, so the server is told to end it (its control channel; no game request can).
class SeasonEndTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    if (IsSkipped()) return;
    Await([] {
      const AppBootstrap* title = eng::Object::FindObjectOfType<AppBootstrap>();
      return title && title->IsReady();
    }, "the title got the server's address");
    session->EnterAsNewPlayer("Seasoned");
    session->SetDrawing(false);
  }

  void Await(const std::function<bool()>& done, const std::string& what) {
    if (!PumpUntil(done, ms(30'000))) throw std::runtime_error("the client stopped before " + what);
  }

  static const UIMailListItem* SeasonMailRow() {
    for (const UIMailListItem* row : eng::Object::FindObjectsOfType<UIMailListItem>()) {
      if (row->Source().category == MailCategory::SeasonEndReward) return row;
    }
    return nullptr;
  }
};

TEST_F(SeasonEndTest, TheEndRewardMailArrivesReadsAsTheSeasonsAndItsRewardsAreClaimed) {
  const Session& player = Session::Require();
  const int season = player.Season();
  const int unread = player.UnreadMails();
  const nlohmann::json ended = server->EndSeason();
  EXPECT_EQ(ended.at("ended"), season);
  EXPECT_EQ(ended.at("mails"), 1) << "the one player of the season";
  Await([&] { return player.UnreadMails() == unread + 1; }, "the mail arrived");
  // Its "new mail" banner lies over the bottom of the popups for 5 s, as a player sees it; it goes.
  session->Run(6.5);

  session->Tap("MailButton");
  Await([] { return SeasonMailRow() != nullptr; }, "the mailbox listed the mail");
  const UIMailListItem& row = *SeasonMailRow();
  EXPECT_EQ(row.titleText->GetText(), Localization::Current().GetFormat("MAIL_TITLE_SEASON_END_REWARD", std::to_string(season)));
  const nlohmann::json standing = nlohmann::json::parse(row.Source().metaData);
  EXPECT_EQ(standing, (nlohmann::json{{"totalRank", 1}, {"rank", 1}, {"tier", 0}, {"rankPercentile", 100}}));

  session->Tap(row.GetGameObject());
  Await([] { return eng::Object::FindObjectOfType<UIMailPopup>() != nullptr; }, "the mail opened");
  session->Run(0.5);
  const UIMailPopup& mail = *eng::Object::FindObjectOfType<UIMailPopup>();
  EXPECT_EQ(mail.msgText->GetText(), LocalizationUtils::MakeMailMessage(row.Source()));
  EXPECT_EQ(mail.titleText->GetText(), row.titleText->GetText());

  // The first tier's end rewards and the first rank's, in the built-in balance document.
  const int gold = player.Gold();
  const int crystal = player.Crystal();
  session->Tap("Receive");
  Await([&] { return player.Gold() == gold + 500; }, "the end rewards were claimed");
  EXPECT_EQ(player.Crystal(), crystal + 10 + 500);
  EXPECT_EQ(player.UnreadMails(), unread);
}

}  // namespace
}  // namespace e2e
