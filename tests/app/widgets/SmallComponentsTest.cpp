/*
 * Exercises small widgets one per test: a toggle, a parser of shown amounts, a click sound, a
 * scale punch and a screen fader. A test builds its widget on the fixture's canvas, drives it with
 * Tap or a direct call and reads the result back from the widget or the scene. Animated widgets
 * change only as harness.StepSeconds moves time on, so the length of each wait is part of the
 * check. Clicks are read from the sounds list, which gathers names until it is cleared.
 */
#include <string>

#include "WidgetFixture.h"
#include "app/widgets/RichTextExtensions.h"
#include "app/widgets/UIButtonScale.h"
#include "app/widgets/UIButtonSound.h"
#include "app/widgets/UIExtensionss.h"
#include "app/widgets/UIFader.h"
#include "app/widgets/UIToggle.h"
#include "platform/ui/Image.h"

namespace {

class SmallComponentsTest : public WidgetFixture {};

TEST_F(SmallComponentsTest, AToggleTellsOnlyOfTaps) {
  eng::Image& button = eng::UIBuilder::CreateImage("toggle", canvas.GetTransform(), {}, {100.0f, 100.0f});
  auto& toggle = button.GetGameObject().AddComponent<UIToggle>();
  toggle.onObj = &eng::UIBuilder::CreateRect("on", button.GetTransform()).GetGameObject();
  toggle.offObj = &eng::UIBuilder::CreateRect("off", button.GetTransform()).GetGameObject();
  std::vector<bool> told;
  toggle.valueChanged.AddListener([&told](bool value) { told.push_back(value); });

  // A value set from code swaps the two objects but must leave the listener silent. The first
  // entry in told is therefore the tap that turns true into false.
  toggle.SetValue(true);
  EXPECT_TRUE(told.empty());
  EXPECT_TRUE(toggle.onObj->ActiveSelf());
  EXPECT_FALSE(toggle.offObj->ActiveSelf());

  Tap(0.0f, 0.0f);
  EXPECT_EQ(told, std::vector<bool>{false});
  EXPECT_FALSE(toggle.Value());
  EXPECT_FALSE(toggle.onObj->ActiveSelf());
  EXPECT_TRUE(toggle.offObj->ActiveSelf());
  Tap(0.0f, 0.0f);
  EXPECT_EQ(told, (std::vector<bool>{false, true}));
}

TEST_F(SmallComponentsTest, GetNumberReadsTheShownAmountOrGivesZero) {
  // Commas, outer spaces and one sign are accepted, so "-1,000" gives -1000. Other text yields 0,
  // never a partial number: "12a" is not 12. The largest 32-bit value is still read, while
  // 99,999,999,999 does not fit and gives 0.
  const std::pair<std::string, int> cases[] = {
      {"12,345", 12345}, {"0", 0},       {"-1,000", -1000}, {" 42 ", 42},      {"+7", 7},
      {"", 0},           {"-", 0},       {"12a", 0},        {"1.5", 0},        {"99,999,999,999", 0},
      {"2147483647", 2147483647}, {"+-3", 0}, {",", 0},
  };
  for (const auto& [shown, number] : cases) EXPECT_EQ(RichTextExtensions::GetNumber(shown), number) << '"' << shown << '"';
  eng::Text& label = eng::UIBuilder::CreateText("gold", canvas.GetTransform(), {}, {100.0f, 40.0f}, "1,234");
  EXPECT_EQ(RichTextExtensions::GetNumber(label), 1234);
}

TEST_F(SmallComponentsTest, ButtonSoundsPlayTheirClickOnTheUiChannel) {
  const std::pair<UIButtonSound::Type, std::vector<std::string>> cases[] = {
      {UIButtonSound::Type::Basic, {"basic-click"}},
      {UIButtonSound::Type::Big, {"big-menu-click"}},
      {static_cast<UIButtonSound::Type>(5), {}},
  };
  eng::Image& button = eng::UIBuilder::CreateImage("button", canvas.GetTransform(), {}, {100.0f, 100.0f});
  auto& sound = button.GetGameObject().AddComponent<UIButtonSound>();
  for (const auto& [type, expected] : cases) {
    // The list keeps growing across taps, so each case needs it empty.
    sounds.clear();
    sound.type = type;
    Tap(0.0f, 0.0f);
    EXPECT_EQ(sounds, expected);
  }
  UISound::SetPlayer([](const std::string&) { throw std::runtime_error("no device"); });
  sound.type = UIButtonSound::Type::Basic;
  EXPECT_NO_THROW(Tap(0.0f, 0.0f)) << "a failing player does not break the tap";
}

TEST_F(SmallComponentsTest, RepeatedTapsPunchTheButtonButItComesBackToRest) {
  eng::Image& button = eng::UIBuilder::CreateImage("button", canvas.GetTransform(), {}, {100.0f, 100.0f});
  auto& scale = button.GetGameObject().AddComponent<UIButtonScale>();
  Tap(0.0f, 0.0f);
  harness.StepSeconds(0.05);
  EXPECT_NE(button.GetTransform().LocalScale(), eng::Vector3::one) << "swollen mid-punch";
  // This tap lands while the scale is still off rest. A punch that took the current scale as its
  // resting size would end at the wrong one, and the last check would show it.
  Tap(0.0f, 0.0f);
  harness.StepSeconds(0.05);
  Tap(0.0f, 0.0f);
  harness.StepSeconds(scale.time + 0.05);
  EXPECT_EQ(button.GetTransform().LocalScale(), eng::Vector3::one);
}

TEST_F(SmallComponentsTest, TheFaderStartsOpaqueAndFades) {
  UIFader* fader = nullptr;
  eng::Image* cover = nullptr;
  Build("fader", &canvas.GetTransform(), [&](eng::GameObject& o) {
    cover = &o.AddComponent<eng::Image>();
    // Alpha starts at 0 so that the expected 1 can only come from the fader, which must leave the
    // other channels alone.
    cover->SetColor({0.1f, 0.2f, 0.3f, 0.0f});
    fader = &o.AddComponent<UIFader>();
    fader->image = cover;
  });
  EXPECT_EQ(UIFader::Instance(), fader);
  EXPECT_EQ(cover->GetColor(), eng::Color(0.1f, 0.2f, 0.3f, 1.0f));

  fader->Fade(0.5f, 1.0f);
  harness.StepSeconds(0.5);
  fader->Fade(0.0f, 0.5f);  // the later fade wins
  // By now 1.1 seconds have passed since the first fade began. Had it kept running, it would have
  // ended at 0.5 instead of 0.
  harness.StepSeconds(0.6);
  EXPECT_FLOAT_EQ(cover->GetColor().a, 0.0f);
  EXPECT_FLOAT_EQ(cover->GetColor().r, 0.1f);

  UIExtensionss::SetAlpha(*cover, 0.25f);
  EXPECT_EQ(cover->GetColor(), eng::Color(0.1f, 0.2f, 0.3f, 0.25f));
}

}  // namespace
