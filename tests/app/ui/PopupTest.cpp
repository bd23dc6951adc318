/*
 * Covers the life of message and error popups: opening or reusing one, answering, closing, and
 * destruction a frame later. A test opens popups through the static calls, acts through taps, keys
 * or events, then compares the recorded answers and the close count. Answering and closing are
 * separate: a button gives an answer and closes, while a background tap, Escape, a view change or
 * a disconnection closes without one. A closed popup is no longer found or counted as open, though
 * its object stays until the next frame.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/ui/UIErrorMessagePopup.h"
#include "app/ui/UIMessagePopup.h"
#include "app/ui/UIPopupBackground.h"
#include "app/ui/UIPopupLook.h"
#include "app/ui/UiWorld.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace {

using Result = UIMessagePopup::Result;

class PopupTest : public UiWorld {
 protected:
  std::vector<std::string> Answers() const { return _answers; }
  // Makes a callback that notes which question was answered and how, such as "first:yes"; a result
  // other than Yes is written as ":no". It refers to the fixture, so it must not outlive the test.
  UIMessagePopup::Callback Record(std::string name) {
    return [this, name](Result result) { _answers.push_back(name + (result == Result::Yes ? ":yes" : ":no")); };
  }
  std::vector<std::string> _answers;
};

// A popup class with no template anywhere.
class UIMissingPopup : public UIPopup {
 public:
  // Gives the template path, here Popup/UIMissingPopup, which the failure must name.
  static constexpr std::string_view ClassName = "UIMissingPopup";
};

TEST_F(PopupTest, ASecondConfirmReusesTheOpenPopupAndOnlyItsCallbackRuns) {
  std::vector<std::string> opened;
  auto listening = EventBus::Instance().popupOpened.Subscribe([&](const std::string& s) { opened.push_back(s); });
  UIMessagePopup& first = UIMessagePopup::Confirm("first", Record("first"));
  // The first popup is still open, so its text and callback are replaced; the first question never
  // gets an answer.
  UIMessagePopup& second = UIMessagePopup::Confirm("second", Record("second"));
  EXPECT_EQ(&first, &second);
  ASSERT_EQ(OpenPopups().size(), 1u);
  EXPECT_EQ(second.msgText->GetText(), "second");
  EXPECT_EQ(second.titleText->GetText(), Text("CONTEXT_NOTICE"));
  EXPECT_TRUE(second.confirmButton->ActiveSelf());
  EXPECT_FALSE(second.yesNoButtons->ActiveSelf());
  EXPECT_EQ(opened, std::vector<std::string>{"UIPopupManager"}) << "the reused popup opens nothing";

  Tap(*second.confirmButton);
  EXPECT_EQ(Answers(), std::vector<std::string>{"second:yes"});
  EXPECT_TRUE(OpenPopups().empty());
}

TEST_F(PopupTest, YesNoReportsTheTappedAnswerThenCloses) {
  for (const char* button : {"Yes", "No"}) {
    UIMessagePopup& popup = UIMessagePopup::YesNo("sure?", Record(button));
    EXPECT_TRUE(popup.yesNoButtons->ActiveSelf());
    EXPECT_FALSE(popup.confirmButton->ActiveSelf());
    // The buttons are found by their object names, which are the same words as the labels
    // recorded.
    Tap(Child(popup, button));
    EXPECT_TRUE(OpenPopups().empty()) << button;
    // Gives the closed popup time to go, so that the next round starts with none left.
    harness.Step(2);
  }
  EXPECT_EQ(Answers(), (std::vector<std::string>{"Yes:yes", "No:no"}));
}

TEST_F(PopupTest, ABackgroundTapClosesWithoutAnAnswerWhereAllowed) {
  int closed = 0;
  UIMessagePopup& popup = UIMessagePopup::YesNo("sure?", Record("question"));
  // Set by hand, because a message popup by default ignores taps beside it.
  popup.closeWhenClickBackground = true;
  popup.OnClose([&] { ++closed; });
  eng::GameObject& background = popup.GetTransform().GetChild(0).GetGameObject();
  ASSERT_NE(background.GetComponent<UIPopupBackground>(), nullptr) << "the background is drawn first";
  // The opening animation is over by then, so the popup has its full size when the tap lands
  // beside its panel.
  harness.StepSeconds(0.5);
  pointer.Tap({40.0f, 40.0f});
  harness.Step();
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(Answers().empty());
  EXPECT_TRUE(OpenPopups().empty());
}

// Their callers go on only from an answer, so a tap beside them, or a key, leaves them waiting.
TEST_F(PopupTest, MessageAndErrorPopupsWaitForTheirButton) {
  int closed = 0;
  UIMessagePopup::YesNo("sure?", Record("question")).OnClose([&] { ++closed; });
  UIErrorMessagePopup::Show("oops").OnClose([&] { ++closed; });
  ASSERT_EQ(OpenPopups().size(), 2u);
  harness.StepSeconds(0.5);
  pointer.Tap({40.0f, 40.0f});
  harness.Step();
  eng::PointerDriver::Key(SDLK_ESCAPE);
  harness.Step();
  EXPECT_EQ(OpenPopups().size(), 2u);
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(Answers().empty());

  // Each still answers through its button, the upper one first.
  Tap(Child(*OpenPopups().at(1), "Confirm"));
  Tap(Child(*OpenPopups().at(0), "Yes"));
  EXPECT_EQ(Answers(), std::vector<std::string>{"question:yes"});
  EXPECT_EQ(closed, 2);
  EXPECT_TRUE(OpenPopups().empty());
}

// Escape is the background tap of the top popup: it closes one that allows it, stops at one that
// waits for its answer, and hands the keyboard back to its holder once no popup is open.
TEST_F(PopupTest, EscapeClosesTheTopPopupWhereABackgroundTapWouldAndThenGivesTheKeysBack) {
  eng::GameObject& holder = eng::GameObject::Create("KeyHolder");
  // Selected before any popup opens, so there is a holder to give the keyboard back to.
  eng::EventSystem::Current().SetSelectedGameObject(&holder);
  UIErrorMessagePopup::Show("oops");
  UIMessagePopup& closable = UIMessagePopup::YesNo("sure?", Record("question"));
  // It lies above the error popup, which keeps its default and so must stop the second Escape.
  closable.closeWhenClickBackground = true;
  int closed = 0;
  closable.OnClose([&] { ++closed; });
  harness.Step();
  ASSERT_EQ(OpenPopups().size(), 2u);

  eng::PointerDriver::Key(SDLK_ESCAPE);
  harness.Step();
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(Answers().empty()) << "closing is no answer";
  ASSERT_EQ(OpenPopups().size(), 1u) << "one popup per Escape";

  eng::PointerDriver::Key(SDLK_ESCAPE);
  harness.Step(2);
  ASSERT_EQ(OpenPopups().size(), 1u) << "the error waits for its button";
  EXPECT_NE(eng::EventSystem::Current().CurrentSelectedGameObject(), &holder) << "the keys stay with the popups";

  Tap(Child(*OpenPopups().at(0), "Confirm"));
  // The selection is checked after the frames that follow the last closing, not right after the
  // tap.
  harness.Step(2);
  EXPECT_EQ(eng::EventSystem::Current().CurrentSelectedGameObject(), &holder);
}

TEST_F(PopupTest, CloseRunsItsCallbackOnceAndShowingAgainMakesAFreshPopup) {
  int closed = 0;
  UIMessagePopup& popup = UIMessagePopup::Confirm("bye", nullptr);
  // A second OnClose replaces the first. The total of 10 shows both that the first did not run
  // (11) and that the second Close did nothing (20).
  popup.OnClose([&] { ++closed; }).OnClose([&] { closed += 10; });
  const eng::Handle<UIMessagePopup> handle(popup);
  popup.Close();
  popup.Close();
  EXPECT_EQ(closed, 10) << "the last close callback, once";
  EXPECT_TRUE(popup.IsClosed());

  // Shown again in the same frame: a fresh popup while the old one is still there.
  UIMessagePopup& again = UIMessagePopup::Confirm("again", nullptr);
  EXPECT_NE(&again, &popup);
  EXPECT_EQ(PopupObjects(), 2u);
  harness.Step();
  EXPECT_FALSE(handle);
  EXPECT_EQ(PopupObjects(), 1u);
}

TEST_F(PopupTest, APopupClosedByItsOwnButtonLastsUntilTheNextFrame) {
  UIMessagePopup& popup = UIMessagePopup::Confirm("bye", nullptr);
  const eng::Handle<UIMessagePopup> handle(popup);
  // The button belongs to the popup it closes, so the object must survive the handling of its own
  // tap.
  Tap(*popup.confirmButton);
  EXPECT_TRUE(popup.IsClosed());
  EXPECT_TRUE(handle) << "the frame of the tap ends with the popup still there";
  harness.Step();
  EXPECT_FALSE(handle);
}

TEST_F(PopupTest, ViewChangesAndDisconnectionsCloseEveryPopup) {
  // The first round closes by a view change, the second by a disconnection; both must run the
  // close callbacks of both popups.
  for (int raise = 0; raise < 2; ++raise) {
    int closed = 0;
    UIMessagePopup::YesNo("waiting", Record("question")).OnClose([&] { ++closed; });
    UIErrorMessagePopup::Show("oops").OnClose([&] { ++closed; });
    ASSERT_EQ(OpenPopups().size(), 2u);
    if (raise == 0) {
      EventBus::Instance().viewChanged.Raise({ViewType::Main, ViewType::Card, 0.0f});
    } else {
      EventBus::Instance().disconnected.Raise();
    }
    EXPECT_EQ(closed, 2);
    EXPECT_TRUE(OpenPopups().empty());
    // Clears the closed objects before the second round.
    harness.Step(2);
  }
  EXPECT_TRUE(Answers().empty()) << "closing is no answer";
}

TEST_F(PopupTest, AnAnswerThatAsksAgainKeepsThePopupForTheNewQuestion) {
  // The callback asks again while the first answer is still being handled. The open popup is
  // reused, so the closing that normally follows an answer must not happen, or the new question
  // would vanish.
  UIMessagePopup& popup = UIMessagePopup::Confirm("failed", [this](Result) {
    UIMessagePopup::Confirm("failed again", Record("retry"));
  });
  popup.OnClickYes();
  ASSERT_EQ(OpenPopups().size(), 1u);
  EXPECT_EQ(popup.msgText->GetText(), "failed again");
  popup.OnClickYes();
  EXPECT_EQ(Answers(), std::vector<std::string>{"retry:yes"});
  EXPECT_TRUE(OpenPopups().empty());
}

TEST_F(PopupTest, OpensWithAGrowingPanelAndAFadingInBackground) {
  UIMessagePopup& popup = UIMessagePopup::Confirm("hello", nullptr);
  auto* group = popup.GetComponent<eng::CanvasGroup>();
  auto* background = popup.GetTransform().GetChild(0).GetGameObject().GetComponent<eng::Image>();
  // Values at the moment of creation, before any frame: nearly transparent, with no size and a
  // clear background. The animation ends within 0.3 s.
  EXPECT_FLOAT_EQ(group->Alpha(), 0.1f);
  EXPECT_EQ(popup.GetTransform().LocalScale(), eng::Vector3::zero);
  EXPECT_FLOAT_EQ(background->GetColor().a, 0.0f);
  harness.StepSeconds(0.3);
  EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
  EXPECT_EQ(popup.GetTransform().LocalScale(), eng::Vector3::one);
  EXPECT_FLOAT_EQ(background->GetColor().a, 0.6f);
}

TEST_F(PopupTest, ACustomBackgroundColourTintsTheBackground) {
  // The template's settings come before the popup is made, so take them from a registered copy.
  eng::Template::Register("Popup/UIMessagePopup", [](eng::GameObject& root) {
    UIPopupLook::FullScreen(root);
    auto& popup = root.AddComponent<UIMessagePopup>();
    popup.useCustomBackgroundColor = true;
    popup.customBackgroundColor = eng::Color(0.5f, 0.0f, 0.0f, 0.8f);
  });
  UIMessagePopup& popup = UIMessagePopup::Confirm("red", nullptr);
  harness.StepSeconds(0.3);
  const eng::Color tint = popup.GetTransform().GetChild(0).GetGameObject().GetComponent<eng::Image>()->GetColor();
  // After the fade the alpha is the custom 0.8, not the usual 0.6.
  EXPECT_FLOAT_EQ(tint.r, 0.5f);
  EXPECT_FLOAT_EQ(tint.a, 0.8f);
}

TEST_F(PopupTest, AMissingTemplateFailsNamingItsPathAndMakesNothing) {
  try {
    UIPopupManager::Require().Create<UIMissingPopup>();
    FAIL() << "expected a failure";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("Popup/UIMissingPopup"), std::string::npos) << e.what();
  }
  // The failure comes before any object is made, so there is nothing to clean up.
  EXPECT_EQ(PopupObjects(), 0u);
}

TEST_F(PopupTest, ErrorPopupTexts) {
  const struct {
    Protocol::ResponseCode code;
    std::string expected;
  } cases[] = {
      {Protocol::InternalError, Text("ERROR_InternalError") + "\ncontext\nstack"},
      {Protocol::SessionExpired, Text("ERROR_SessionExpired") + "\ncontext"},
  };
  for (const auto& c : cases) {
    UIErrorMessagePopup& popup = UIErrorMessagePopup::Show(c.code, "context", "stack");
    EXPECT_EQ(popup.titleText->GetText(), "Error");
    EXPECT_EQ(popup.msgText->GetText(), c.expected);
  }
  // A plain string is looked up as a key first; one that the table lacks is shown as it is, with
  // its braces untouched.
  EXPECT_EQ(UIErrorMessagePopup::Show("CONTEXT_NOTICE").msgText->GetText(), Text("CONTEXT_NOTICE"));
  EXPECT_EQ(UIErrorMessagePopup::Show("not a key {0}").msgText->GetText(), "not a key {0}");
  // Four calls and one popup: an open error popup is reused, just as a message popup is.
  EXPECT_EQ(OpenPopups().size(), 1u);
}

TEST_F(PopupTest, FindSkipsOtherClassesAndClosedPopups) {
  UIPopupManager& manager = UIPopupManager::Require();
  UIErrorMessagePopup::Show("first");
  UIMessagePopup& message = UIMessagePopup::Confirm("second", nullptr);
  EXPECT_EQ(manager.Find<UIMessagePopup>(), &message);
  // No step follows, so the object still exists and Find must pass over it because it is closed.
  message.Close();
  EXPECT_EQ(manager.Find<UIMessagePopup>(), nullptr);
  EXPECT_NE(manager.Find<UIErrorMessagePopup>(), nullptr);
}

}  // namespace
