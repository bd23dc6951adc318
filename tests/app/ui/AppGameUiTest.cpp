/*
 * Checks that calls on the game's UI interface end in real popups, toasts or log lines. The
 * fixture makes an AppGameUi the current one and captures the log, so tests can call it through
 * the global accessors and then look at what the popup manager, the alerter or the log received.
 * The last test does without the fixture's world, to see what happens when no popup can be shown.
 */
#include <gtest/gtest.h>

#include "app/ui/AppGameUi.h"
#include "app/ui/UIAlerter.h"
#include "app/ui/UIErrorMessagePopup.h"
#include "app/ui/UIMessagePopup.h"
#include "app/ui/UiWorld.h"
#include "platform/core/Log.h"

namespace {

class AppGameUiTest : public UiWorld {
 protected:
  AppGameUiTest() {
    GameUi::SetCurrent(&appUi);
    eng::Log::SetCapture([this](eng::LogLevel level, std::string_view line) {
      // Warnings and errors both count, so the exact sizes tested below also prove that nothing
      // else complained.
      if (level >= eng::LogLevel::Warning) logged.emplace_back(line);
    });
  }
  // The capture holds this and the current UI points at a member, so both are withdrawn before the
  // members go.
  ~AppGameUiTest() override {
    eng::Log::SetCapture(nullptr);
    GameUi::SetCurrent(nullptr);
  }

  AppGameUi appUi;
  std::vector<std::string> logged;
};

TEST_F(AppGameUiTest, TheConnectionsQuestionsAndNoticesReachTheMessagePopup) {
  std::vector<GameClientUi::Result> answers;
  GameClientUi::Current()->YesNo("again?", [&](GameClientUi::Result r) { answers.push_back(r); });
  auto* question = UIPopupManager::Require().Find<UIMessagePopup>();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->msgText->GetText(), "again?");
  question->OnClickNo();
  EXPECT_EQ(answers, std::vector<GameClientUi::Result>{GameClientUi::Result::No});
  // Lets the answered popup's object go before the notice asks for one.
  harness.Step(2);

  int done = 0;
  GameUi::Current().Confirm("notice", [&] { ++done; });
  auto* notice = UIPopupManager::Require().Find<UIMessagePopup>();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->confirmButton->ActiveSelf());
  Tap(*notice->confirmButton);
  EXPECT_EQ(done, 1);
}

TEST_F(AppGameUiTest, ToastsAndErrorsReachTheirPopups) {
  GameUi::Current().Alert(Protocol::SessionExpired, "ctx");
  // The newest toast is at the back of the queue.
  EXPECT_EQ(UIAlerter::Instance()->Queue().back(),
            Localization::Current().GetFormat("ERROR_SessionExpired", "ctx"));
  GameUi::Current().ShowError(Protocol::InternalError, "ctx", "stack");
  auto* error = UIPopupManager::Require().Find<UIErrorMessagePopup>();
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->msgText->GetText(), Text("ERROR_InternalError") + "\nctx\nstack");
}

TEST_F(AppGameUiTest, ScreensNotBuiltYetWarnAndShowNothing) {
  const Protocol::GetBattleResultRes result;
  appUi.ShowRewardPopup(RewardCategory::Normal, {}, {});
  appUi.ShowLootBoxOpenResult(Protocol::Normal1WithPay, {}, {});
  appUi.ShowBattleResult(result, false);
  appUi.ShowCoopBattleResult(result);
  appUi.ShowCustomBattleResult(true);
  // Five calls, five lines: one report for each screen.
  EXPECT_EQ(logged.size(), 5u);
  EXPECT_TRUE(OpenPopups().empty());
}

TEST_F(AppGameUiTest, WithoutAViewManagerTheViewStaysAndNothingThrows) {
  EXPECT_EQ(appUi.CurrentViewType(), ViewType::None);
  appUi.ChangeView(ViewType::Main, true);
  EXPECT_EQ(appUi.CurrentViewType(), ViewType::None);
  EXPECT_EQ(logged.size(), 1u);
}

// A bare engine without UiWorld. The three calls must log one error each, also with null
// callbacks.
TEST(AppGameUiWithoutOverlays, APopupThatCannotBeShownIsReportedNotThrown) {
  eng::EngineHarness harness;
  std::vector<std::string> logged;
  eng::Log::SetCapture([&](eng::LogLevel level, std::string_view line) {
    if (level == eng::LogLevel::Error) logged.emplace_back(line);
  });
  AppGameUi ui;
  EXPECT_NO_THROW(ui.ShowError("x"));
  EXPECT_NO_THROW(ui.Confirm("x", nullptr));
  EXPECT_NO_THROW(ui.YesNo("x", nullptr));
  // The capture refers to the local vector, so it ends before that does.
  eng::Log::SetCapture(nullptr);
  EXPECT_EQ(logged.size(), 3u);
}

}  // namespace
